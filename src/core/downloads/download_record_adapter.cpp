/*
 * Converts download records to and from the bytes kept in the store. Writing and reading share one
 * table of field pointers, so a field's place in that table is its number on disk. The value
 * functions wrap the record's bytes with a leading type byte, which is checked before anything
 * else is decoded.
 */
#include "core/downloads/download_record_adapter.h"

#include "core/downloads/store_binary.h"

#include <array>

namespace tavora::downloads {

namespace {
constexpr std::uint8_t fieldCount = 6;

std::array<std::optional<QString>*, fieldCount> fieldsOf(DownloadsModel& record)
{
    // The order is the stored format: moving an entry would make records already written load into
    // the wrong fields.
    return {&record.id, &record.title, &record.reserved, &record.downloadUrl, &record.image, &record.fileName};
}
} // namespace

QByteArray DownloadsModelAdapter::write(const DownloadsModel& record)
{
    storebinary::Writer out;
    out.byte(fieldCount);
    // The table holds non-const pointers, so it is built over a copy that must outlive the loop.
    DownloadsModel copy = record;
    const auto fields = fieldsOf(copy);
    for (std::uint8_t number = 0; number < fieldCount; ++number) {
        out.byte(number);
        out.optionalText(*fields[number]);
    }
    return out.take();
}

std::optional<DownloadsModel> DownloadsModelAdapter::read(QByteArrayView bytes)
{
    storebinary::Reader in(bytes);
    const auto count = in.byte();
    if (!count)
        return std::nullopt;
    DownloadsModel record;
    const auto fields = fieldsOf(record);
    // The stored count drives the loop, not our six: fewer pairs leave the other fields absent,
    // and bytes after the last pair are ignored.
    for (int pair = 0; pair < *count; ++pair) {
        const auto number = in.byte();
        const auto type = in.byte();
        if (!number || !type)
            return std::nullopt;
        std::optional<QString> value;
        if (*type == storebinary::textType) {
            const auto length = in.uint32();
            if (!length)
                return std::nullopt;
            const auto utf8 = in.bytes(qsizetype(*length));
            if (!utf8)
                return std::nullopt;
            value = QString::fromUtf8(*utf8);
        } else if (*type != storebinary::absentType) {
            // Only absent values and texts are ever written into a download record.
            return std::nullopt;
        }
        // A later pair with the same number replaces an earlier one; unknown numbers are
        // read past and dropped.
        if (*number < fieldCount)
            *fields[*number] = std::move(value);
    }
    record.isDownloaded = false;
    return record;
}

QByteArray DownloadsModelAdapter::encodeValue(const DownloadsModel& record)
{
    QByteArray value;
    value.append(char(storebinary::recordTypeBase + typeId));
    value.append(write(record));
    return value;
}

std::optional<DownloadsModel> DownloadsModelAdapter::decodeValue(QByteArrayView value)
{
    // The emptiness test has to come first, since the type byte is read by index.
    if (value.isEmpty() || std::uint8_t(value[0]) != storebinary::recordTypeBase + typeId)
        return std::nullopt;
    return read(value.sliced(1));
}

} // namespace tavora::downloads
