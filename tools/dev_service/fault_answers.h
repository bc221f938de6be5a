#pragma once

#include <cstddef>
#include <cstdint>
#include <httplib.h>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace devservice {

// "png:20000x20000" -> {20000, 20000}
std::optional<std::pair<int, int>> parsePngSize(std::string_view text);

// A PNG that declares `width` x `height` 8-bit grey pixels in its header and carries almost no
// pixel data: the signature, IHDR, an IDAT of one filter byte and IEND, some 70 bytes whatever
// the size.
std::string declaredOnlyPng(std::uint32_t width, std::uint32_t height);

// A 200 JSON answer whose Content-Length promises twice `bytes` (and a little more); the
// connection is closed after `bytes` bytes of the body.
void serveCutAnswer(httplib::Response& res, std::size_t bytes);

} // namespace devservice
