#pragma once

// Builds store bytes by hand, straight from the file format, so the tests do not lean on
// the code they check.

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>

namespace storebytes {

inline QByteArray le32(std::uint32_t v)
{
    QByteArray out;
    for (int i = 0; i < 4; ++i)
        out.append(char((v >> (8 * i)) & 0xff));
    return out;
}

inline QByteArray byte(int v)
{
    return QByteArray(1, char(v));
}

// A present text value: type 4, the UTF-8 byte count, the bytes.
inline QByteArray text(const QString& s)
{
    const QByteArray utf8 = s.toUtf8();
    return byte(4) + le32(std::uint32_t(utf8.size())) + utf8;
}

// A bit-by-bit CRC-32 (reflected polynomial 0xEDB88320, initial all ones, final inversion).
inline std::uint32_t crc32Ieee(const QByteArray& data)
{
    std::uint32_t crc = 0xffffffffu;
    for (char c : data) {
        crc ^= std::uint8_t(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc & 1) ? (crc >> 1) ^ 0xedb88320u : crc >> 1;
    }
    return ~crc;
}

// A frame with an integer key; `value` empty means a deletion frame.
inline QByteArray frame(std::uint32_t key, const QByteArray& value)
{
    QByteArray body = byte(0) + le32(key) + value;
    QByteArray head = le32(std::uint32_t(4 + body.size() + 4)) + body;
    return head + le32(crc32Ieee(head));
}

// A download record value (type byte 32) with fields 0..5 given as encoded values.
inline QByteArray recordValue(const QList<QByteArray>& sixValues)
{
    QByteArray out = byte(32) + byte(6);
    for (int i = 0; i < 6; ++i)
        out += byte(i) + sixValues[i];
    return out;
}

inline QByteArray recordWithUrl(const QString& id, const QString& url)
{
    return recordValue({text(id), byte(0), byte(0), text(url), byte(0), text(id)});
}

} // namespace storebytes
