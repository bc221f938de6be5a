/*
 * Makes answers that promise more than they deliver. declaredOnlyPng writes a PNG whose header
 * states a size its pixel data does not fill, and parsePngSize reads such a size from text.
 * serveCutAnswer announces a longer body than it sends.
 */
#include "fault_answers.h"

#include <algorithm>
#include <charconv>
#include <zlib.h>

namespace devservice {
namespace {

// Highest byte first, as PNG requires: 0x01020304 becomes 01 02 03 04.
void appendBigEndian(std::string& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xff);
}

// A PNG chunk: length, type, data and the CRC-32 of type and data.
void appendChunk(std::string& out, std::string_view type, const std::string& data)
{
    // The length counts the data alone, while the checksum also covers the type.
    appendBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::string typed = std::string(type) + data;
    out += typed;
    appendBigEndian(out, static_cast<std::uint32_t>(
                             crc32(0L, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))));
}

// from_chars stops at the first character that is no digit, so the end pointer is compared too.
// "12a", "0", "-5", an empty text and a number too large for int all give nullopt.
std::optional<int> positive(std::string_view digits)
{
    int value = 0;
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || ec != std::errc() || ptr != digits.data() + digits.size() || value <= 0)
        return std::nullopt;
    return value;
}

} // namespace

// "png:640x480" gives 640 and 480. The split is at the first x, so "png:1x2x3" fails on "2x3".
std::optional<std::pair<int, int>> parsePngSize(std::string_view text)
{
    if (text.substr(0, 4) != "png:")
        return std::nullopt;
    text.remove_prefix(4);
    const auto x = text.find('x');
    if (x == std::string_view::npos)
        return std::nullopt;
    const auto width = positive(text.substr(0, x));
    const auto height = positive(text.substr(x + 1));
    if (!width || !height)
        return std::nullopt;
    return std::pair{*width, *height};
}

std::string declaredOnlyPng(std::uint32_t width, std::uint32_t height)
{
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    appendBigEndian(header, width);
    appendBigEndian(header, height);
    // The explicit length is needed because the literal contains zero bytes.
    header += std::string("\x08\x00\x00\x00\x00", 5); // 8 bits, grey, deflate, no filter, no interlace
    appendChunk(png, "IHDR", header);
    // A decoder reads the header only once it meets the first IDAT chunk: one holding the
    // first pixel row's filter byte and nothing more.
    const Bytef row[1] = {0};
    Bytef packed[32];
    // Goes in as the buffer's capacity and comes back as the number of bytes written.
    uLongf packedSize = sizeof packed;
    compress(packed, &packedSize, row, sizeof row);
    appendChunk(png, "IDAT", std::string(reinterpret_cast<const char*>(packed), packedSize));
    appendChunk(png, "IEND", {});
    return png;
}

void serveCutAnswer(httplib::Response& res, std::size_t bytes)
{
    res.status = 200;
    // With bytes = 10 the declared length is 36, but only "[" and nine spaces are sent before the
    // provider returns false. With 0 it fails on the first call and sends no body.
    res.set_content_provider(bytes * 2 + 16, "application/json",
                             [bytes](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                 if (offset >= bytes)
                                     return false; // the server library closes the connection
                                 std::string piece(std::min(length, bytes - offset), ' ');
                                 if (offset == 0)
                                     piece[0] = '[';
                                 return sink.write(piece.data(), piece.size());
                             });
}

} // namespace devservice
