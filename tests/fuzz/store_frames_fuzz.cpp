// The download store's data file from arbitrary bytes: the frame scanner that opening the
// store runs over the whole file.
//
// Properties: the scan never reads outside the data; the good frames end exactly at
// `goodLength`, within the data; writing the good frames again gives back exactly the bytes
// they were read from (the scanner accepts nothing that the store would not have written);
// the scan stops early only with a reason, and scanning the good part alone finds no damage.

#include "core/downloads/store_frame.h"
#include "fuzz_target.h"

#include <QByteArray>

using namespace tavora::downloads;

using namespace storeframe;

TAVORA_FUZZ_TARGET(store_frames)
{
    // A copy of exactly `size` bytes, so that a read past the end is caught by the sanitizer.
    const QByteArray file(reinterpret_cast<const char*>(data), qsizetype(size));
    const ScanResult scan = scanFrames(QByteArrayView(file));

    FUZZ_CHECK(scan.goodLength >= 0 && scan.goodLength <= file.size());
    FUZZ_CHECK(scan.damage.isEmpty() == (scan.goodLength == file.size()));

    QByteArray written;
    for (const Frame& frame : scan.frames) {
        FUZZ_CHECK(!frame.key.isText || frame.key.text.size() <= 255);
        written += encodeFrame(frame.key, frame.value);
    }
    FUZZ_CHECK(written == file.first(scan.goodLength));

    const ScanResult again = scanFrames(QByteArrayView(written));
    FUZZ_CHECK(again.damage.isEmpty());
    FUZZ_CHECK(again.goodLength == scan.goodLength);
    FUZZ_CHECK(again.frames.size() == scan.frames.size());
    return 0;
}
