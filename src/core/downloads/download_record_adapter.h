#pragma once

#include "core/downloads/download_record.h"

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace tavora::downloads {

// The store codec of `DownloadsModel`, registered under type id 0 (type byte 32).
// A record is written as the field count 6 and, for fields 0 to 5 in order, the field
// number followed by the field's value (absent text or text).
struct DownloadsModelAdapter {
    static constexpr int typeId = 0;

    // The record's bytes, without the type byte.
    static QByteArray write(const DownloadsModel& record);
    // Reads a record's bytes (without the type byte); nothing when they end early or a
    // field of ours holds something other than a text or an absent value.
    static std::optional<DownloadsModel> read(QByteArrayView bytes);

    // A stored value: the type byte followed by the record's bytes.
    static QByteArray encodeValue(const DownloadsModel& record);
    // Decodes a stored value; nothing when it is not a download record or does not decode.
    static std::optional<DownloadsModel> decodeValue(QByteArrayView value);
};

} // namespace tavora::downloads
