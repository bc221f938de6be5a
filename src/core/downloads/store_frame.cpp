/*
 * Turns a key and an optional value into a self-checking run of bytes, and walks a byte range of
 * such runs back into keys and values. Encoding writes the key and value first, then the length,
 * then the checksum, since each later part depends on the ones before it. Scanning tests the
 * length and checksum before parsing the key, and stops at the first frame that fails. No state is
 * kept between calls.
 */
#include "core/downloads/store_frame.h"

#include "core/downloads/store_binary.h"

#include <zlib.h>

namespace tavora::downloads {

namespace storeframe {

std::uint32_t checksum(QByteArrayView bytes)
{
    uLong crc = crc32(0L, Z_NULL, 0);
    const auto* data = reinterpret_cast<const Bytef*>(bytes.data());
    qsizetype left = bytes.size();
    while (left > 0) {
        // zlib takes the count as a uInt, which can be narrower than qsizetype, so long input goes
        // in pieces with the CRC carried over: 2.5 GiB takes passes of 1, 1 and 0.5 GiB.
        const uInt chunk = uInt(std::min<qsizetype>(left, 1 << 30));
        crc = crc32(crc, data, chunk);
        data += chunk;
        left -= chunk;
    }
    return std::uint32_t(crc);
}

QByteArray encodeFrame(const StoreKey& key, const std::optional<QByteArray>& value)
{
    storebinary::Writer out;
    out.uint32(0); // the length, filled in below
    if (key.isText) {
        const QByteArray text = key.text.first(std::min<qsizetype>(key.text.size(), 255));
        out.byte(1);
        out.byte(std::uint8_t(text.size()));
        out.bytes(text);
    } else {
        out.byte(0);
        out.uint32(key.number);
    }
    // Nothing marks whether a value is present, so an empty one gives the same bytes as a
    // deletion; a real value needs at least one byte.
    if (value)
        out.bytes(*value);
    QByteArray frame = out.take();
    // The 4 counts the checksum still to be appended. Integer key 5 with a 3-byte value: 4 + 1 + 4
    // + 3 = 12 bytes so far, length 16. It must be filled in before the checksum, which covers it.
    const auto length = std::uint32_t(frame.size() + 4);
    for (int i = 0; i < 4; ++i)
        frame[i] = char((length >> (8 * i)) & 0xff);
    storebinary::Writer tail;
    tail.uint32(checksum(frame));
    frame.append(tail.data());
    return frame;
}

namespace {
std::optional<Frame> parseBody(QByteArrayView body)
{
    // `body` is the frame without its length and checksum.
    storebinary::Reader in(body);
    const auto keyType = in.byte();
    if (!keyType)
        return std::nullopt;
    Frame frame;
    if (*keyType == 0) {
        const auto number = in.uint32();
        if (!number)
            return std::nullopt;
        frame.key = StoreKey::integer(*number);
    } else if (*keyType == 1) {
        const auto length = in.byte();
        const auto text = length ? in.bytes(*length) : std::nullopt;
        if (!text)
            return std::nullopt;
        frame.key = StoreKey{true, 0, text->toByteArray()};
    } else {
        return std::nullopt;
    }
    if (in.remaining() > 0)
        frame.value = body.sliced(in.position()).toByteArray();
    return frame;
}
} // namespace

ScanResult scanFrames(QByteArrayView data)
{
    ScanResult result;
    qint64 offset = 0;
    const qint64 size = data.size();
    while (offset < size) {
        if (size - offset < 4) {
            result.damage = QStringLiteral("a frame's length is cut short");
            break;
        }
        storebinary::Reader lengthReader(data.sliced(offset, 4));
        const std::uint32_t length = *lengthReader.uint32();
        // Keeps `length - 4` and `length - 8` below from wrapping around, as both are unsigned.
        if (length < minimumFrameLength) {
            result.damage = QStringLiteral("a frame is shorter than 8 bytes");
            break;
        }
        if (qint64(length) > size - offset) {
            result.damage = QStringLiteral("a frame runs past the end of the file");
            break;
        }
        const QByteArrayView frameBytes = data.sliced(offset, length);
        storebinary::Reader crcReader(frameBytes.sliced(length - 4));
        if (*crcReader.uint32() != checksum(frameBytes.first(length - 4))) {
            result.damage = QStringLiteral("a frame's checksum does not match");
            break;
        }
        auto frame = parseBody(frameBytes.sliced(4, length - 8));
        if (!frame) {
            result.damage = QStringLiteral("a frame's key does not fit in the frame");
            break;
        }
        result.frames.append(std::move(*frame));
        offset += length;
        // Moves only after a frame has passed every test, so a 16-byte good frame followed by 3
        // stray bytes leaves 16 here and `damage` set.
        result.goodLength = offset;
    }
    return result;
}

} // namespace storeframe

} // namespace tavora::downloads
