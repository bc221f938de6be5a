#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <optional>

namespace tavora::downloads {

// The value encoding of the "video-storage" store: little-endian integers, type bytes in
// front of values, UTF-8 text with a 32-bit byte count.
namespace storebinary {

// Type bytes of the value encoding; registered record types start at `recordTypeBase`.
enum ValueType : std::uint8_t { absentType = 0, textType = 4 };
inline constexpr std::uint8_t recordTypeBase = 32;

class Writer {
public:
    void byte(std::uint8_t value) { m_bytes.append(char(value)); }
    void uint32(std::uint32_t value)
    {
        for (int shift = 0; shift < 32; shift += 8)
            m_bytes.append(char((value >> shift) & 0xff));
    }
    void bytes(QByteArrayView value) { m_bytes.append(value); }
    // An absent text is the type byte 0; a present one is 4, the byte count and the bytes.
    void optionalText(const std::optional<QString>& value)
    {
        if (!value) {
            byte(absentType);
            return;
        }
        const QByteArray utf8 = value->toUtf8();
        byte(textType);
        uint32(std::uint32_t(utf8.size()));
        bytes(utf8);
    }
    [[nodiscard]] const QByteArray& data() const { return m_bytes; }
    [[nodiscard]] QByteArray take() { return std::move(m_bytes); }

private:
    QByteArray m_bytes;
};

// Reads from a byte range; every read reports running past the end instead of reading it.
class Reader {
public:
    explicit Reader(QByteArrayView bytes)
        : m_bytes(bytes)
    {
    }

    [[nodiscard]] qsizetype remaining() const { return m_bytes.size() - m_pos; }
    [[nodiscard]] qsizetype position() const { return m_pos; }

    std::optional<std::uint8_t> byte()
    {
        if (remaining() < 1)
            return std::nullopt;
        return std::uint8_t(m_bytes[m_pos++]);
    }
    std::optional<std::uint32_t> uint32()
    {
        if (remaining() < 4)
            return std::nullopt;
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value |= std::uint32_t(std::uint8_t(m_bytes[m_pos + i])) << (8 * i);
        m_pos += 4;
        return value;
    }
    std::optional<QByteArrayView> bytes(qsizetype count)
    {
        if (count < 0 || remaining() < count)
            return std::nullopt;
        QByteArrayView out = m_bytes.sliced(m_pos, count);
        m_pos += count;
        return out;
    }

private:
    QByteArrayView m_bytes;
    qsizetype m_pos = 0;
};

} // namespace storebinary

} // namespace tavora::downloads
