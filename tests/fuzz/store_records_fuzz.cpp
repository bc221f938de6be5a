// A download record's stored value from arbitrary bytes: the codec that reads each live value
// of the store when the download list opens.
//
// Properties: a value either decodes or is refused, never read past its end; a decoded record
// is never marked downloaded (that is worked out from the folder); writing it and reading it
// back gives the same record, and the written form reads back to the same bytes.

#include "core/downloads/download_record_adapter.h"
#include "fuzz_target.h"

#include <QByteArray>

using namespace tavora::downloads;

TAVORA_FUZZ_TARGET(store_records)
{
    const QByteArray value(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<DownloadsModel> record = DownloadsModelAdapter::decodeValue(QByteArrayView(value));
    if (!record)
        return 0;
    FUZZ_CHECK(!record->isDownloaded);

    const QByteArray written = DownloadsModelAdapter::encodeValue(*record);
    const std::optional<DownloadsModel> again = DownloadsModelAdapter::decodeValue(QByteArrayView(written));
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(*again == *record);
    FUZZ_CHECK(DownloadsModelAdapter::encodeValue(*again) == written);
    return 0;
}
