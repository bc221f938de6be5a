/*
 * Helpers that fill HTTP responses: JSON bodies and messages, files from a folder, and generated
 * bytes of any size. Request names go through fileInside first, and the path it returns is what
 * serveFile expects. Both streaming functions only register a provider, which httplib calls
 * repeatedly with an offset after the handler has returned. The state a transfer needs, its open
 * file and its Throttle, therefore lives in shared pointers held by that provider.
 */
#include "http_util.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <thread>
#include <vector>

namespace devservice {
namespace fs = std::filesystem;
namespace {

constexpr std::size_t kChunk = 64 * 1024;

// Keeps a stream at or below `bandwidth` bytes per second from its first byte on.
class Throttle {
public:
    explicit Throttle(long long bandwidth)
        : bandwidth_(bandwidth)
    {
    }

    // About a twentieth of a second's worth of bytes, within 512 and 64 KiB: a limit of 100000
    // gives slices of 5000.
    std::size_t chunk() const
    {
        if (bandwidth_ <= 0)
            return kChunk;
        // Small slices keep the rate even for slow limits.
        return std::clamp<std::size_t>(static_cast<std::size_t>(bandwidth_ / 20), 512, kChunk);
    }

    void sent(std::size_t bytes)
    {
        if (bandwidth_ <= 0)
            return;
        // The due time comes from the running total since the start, not from the last slice, so
        // rounding and late wake-ups do not add up. At 100000 bytes per second, 5000 bytes sent
        // are due at 50 ms and 10000 at 100 ms. A stream behind schedule does not sleep.
        total_ += bytes;
        const auto due = start_ + std::chrono::microseconds(total_ * 1'000'000 / bandwidth_);
        std::this_thread::sleep_until(due);
    }

private:
    long long bandwidth_;
    long long total_ = 0;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

} // namespace

void setJson(httplib::Response& res, int status, const nlohmann::json& body)
{
    res.status = status;
    // A logged body need not be UTF-8: such bytes are replaced rather than failing the answer.
    res.set_content(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                    "application/json; charset=utf-8");
}

void setMessage(httplib::Response& res, int status, const std::string& message)
{
    setJson(res, status, {{"message", message}});
}

std::string contentTypeFor(const fs::path& file)
{
    static const std::map<std::string, std::string> types = {
        {".png", "image/png"},
        {".jpg", "image/jpeg"},
        {".jpeg", "image/jpeg"},
        {".svg", "image/svg+xml"},
        {".webp", "image/webp"},
        {".gif", "image/gif"},
        {".mkv", "video/x-matroska"},
        {".mp4", "video/mp4"},
        {".webm", "video/webm"},
        {".srt", "application/x-subrip"},
        {".vtt", "text/vtt"},
        {".json", "application/json"},
        {".txt", "text/plain; charset=utf-8"},
    };
    auto ext = file.extension().string();
    // The table has lower-case keys, so ".PNG" must become ".png" first. The unsigned char
    // matters: std::tolower is undefined for negative values.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    const auto found = types.find(ext);
    return found == types.end() ? "application/octet-stream" : found->second;
}

std::optional<fs::path> fileInside(const fs::path& root, std::string_view relative)
{
    if (root.empty())
        return std::nullopt;
    const fs::path rel(relative);
    if (rel.is_absolute())
        return std::nullopt;
    for (const auto& part : rel) {
        if (part == "..")
            return std::nullopt;
    }
    std::error_code ec;
    const auto base = fs::canonical(root, ec);
    if (ec)
        return std::nullopt;
    // Resolves symbolic links as well, so the check below sees where the file really is. A missing
    // file fails here, and a directory fails the regular-file test.
    const auto full = fs::canonical(base / rel, ec);
    if (ec || !fs::is_regular_file(full, ec))
        return std::nullopt;
    // Compares whole path components, not characters: with root /srv/media, the file
    // /srv/media-old/a differs at the second component and is refused, though its text starts the
    // same.
    const auto [rootEnd, ignored] = std::mismatch(base.begin(), base.end(), full.begin(), full.end());
    if (rootEnd != base.end())
        return std::nullopt;
    return full;
}

void serveFile(httplib::Response& res, const fs::path& file, long long bandwidth)
{
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    auto in = std::make_shared<std::ifstream>(file, std::ios::binary);
    if (ec || !*in) {
        setMessage(res, 500, "cannot read " + file.filename().string());
        return;
    }
    res.set_header("Accept-Ranges", "bytes");
    auto throttle = std::make_shared<Throttle>(bandwidth);
    res.set_content_provider(static_cast<std::size_t>(size), contentTypeFor(file),
                             [in, throttle](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                 std::vector<char> buffer(std::min(length, throttle->chunk()));
                                 // A read that reached the end leaves the stream in a failed
                                 // state, and seekg would then do nothing. Seeking on each call
                                 // also serves ranges that start in the middle.
                                 in->clear();
                                 in->seekg(static_cast<std::streamoff>(offset));
                                 in->read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
                                 const auto got = static_cast<std::size_t>(in->gcount());
                                 // Nothing read means the file has become shorter than the size
                                 // announced; false makes httplib give up the transfer.
                                 if (got == 0 || !sink.write(buffer.data(), got))
                                     return false;
                                 throttle->sent(got);
                                 return true;
                             });
}

void serveGenerated(httplib::Response& res, std::size_t size, long long bandwidth)
{
    // A window into the repeating pattern starts at any offset without copying.
    static const std::vector<char> pattern = [] {
        // The 251 extra bytes cover the largest start, 250, plus a full slice of kChunk. The byte
        // at position k is k % 251 whatever the range: a request from 65536 starts at pattern
        // index 25.
        std::vector<char> bytes(kChunk + 251);
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>(i % 251);
        return bytes;
    }();
    res.set_header("Accept-Ranges", "bytes");
    auto throttle = std::make_shared<Throttle>(bandwidth);
    res.set_content_provider(size, "application/octet-stream",
                             [throttle](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                 const auto n = std::min(length, throttle->chunk());
                                 if (!sink.write(pattern.data() + offset % 251, n))
                                     return false;
                                 throttle->sent(n);
                                 return true;
                             });
}

} // namespace devservice
