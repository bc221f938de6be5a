#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <compare>
#include <cstdint>
#include <optional>

namespace tavora::downloads {

// Frames of the store's data file. A frame is its total length (32-bit little-endian,
// counting itself and the checksum), the key (0 and a 32-bit integer, or 1, a length byte
// and UTF-8 text), the value (absent in a deletion frame: a type byte and its bytes
// otherwise) and a CRC-32 of every byte before it.
namespace storeframe {

inline constexpr std::uint32_t minimumFrameLength = 8;

// A store key: an integer, or a text key (written by other tools, never by us).
struct StoreKey {
    bool isText = false;
    std::uint32_t number = 0;
    QByteArray text;

    static StoreKey integer(std::uint32_t value) { return StoreKey{false, value, {}}; }
    // Integer keys sort before text keys; each kind in its natural order.
    friend std::strong_ordering operator<=>(const StoreKey& a, const StoreKey& b)
    {
        if (a.isText != b.isText)
            return a.isText ? std::strong_ordering::greater : std::strong_ordering::less;
        if (!a.isText)
            return a.number <=> b.number;
        const int c = a.text.compare(b.text);
        return c < 0 ? std::strong_ordering::less
                     : (c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal);
    }
    friend bool operator==(const StoreKey&, const StoreKey&) = default;
};

struct Frame {
    StoreKey key;
    std::optional<QByteArray> value; // absent: a deletion frame
};

// zlib's CRC-32 (the IEEE polynomial of ZIP and PNG).
std::uint32_t checksum(QByteArrayView bytes);

// One frame for `key`; a deletion frame when `value` is absent.
QByteArray encodeFrame(const StoreKey& key, const std::optional<QByteArray>& value);

struct ScanResult {
    QList<Frame> frames;   // the good frames in file order
    qint64 goodLength = 0; // where the last good frame ends
    QString damage;        // why the scan stopped early; empty when the whole file was good
};

// Reads frames from the start until the data ends or a frame is damaged (length below 8,
// running past the end, a key that does not fit, or a checksum that does not match).
ScanResult scanFrames(QByteArrayView data);

} // namespace storeframe

} // namespace tavora::downloads
