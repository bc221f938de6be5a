/*
 * Builds the body of a media answer and sends it with range support, validators, a bandwidth limit
 * and the faults set for the path. fileBody and generatedBody each return a MediaBody whose read
 * function yields bytes at an offset. answerMedia logs the request, settles status and headers,
 * then gives httplib a content provider that pulls chunks through that function. The provider runs
 * after answerMedia has returned, so its working data is copied or held by shared pointer, while
 * the MediaState and the stop flag are references that must outlive the answer.
 */
#include "media_answers.h"

#include "http_util.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

namespace devservice {
namespace {

// Upper limit for one chunk. The pattern in generatedBody is sized from it, so no reader may be
// asked for more at once.
constexpr std::size_t kChunk = 256 * 1024;

const char* const kModified[] = {"Mon, 01 Jan 2024 00:00:00 GMT", "Tue, 02 Jan 2024 00:00:00 GMT"};

// Keeps a stream at or below `bandwidth` bytes per second from its first byte on.
class Pace {
public:
    explicit Pace(long long bandwidth)
        : bandwidth_(bandwidth)
    {
    }
    std::size_t chunk() const
    {
        // Aims at twenty chunks per second: 1,000,000 bytes per second gives 50,000 a chunk. At
        // 2,000 the division gives 100, which is raised to 512. Zero or less means no limit.
        return bandwidth_ <= 0 ? kChunk
                               : std::clamp<std::size_t>(static_cast<std::size_t>(bandwidth_ / 20), 512, kChunk);
    }
    void sent(std::size_t bytes)
    {
        if (bandwidth_ <= 0)
            return;
        total_ += static_cast<long long>(bytes);
        // The deadline counts from the start, not from the last chunk, so time spent writing is
        // not added on top: at 1,000,000 bytes per second a total of 100,000 bytes is due at 100
        // ms. A stream already behind does not sleep.
        std::this_thread::sleep_until(start_ + std::chrono::microseconds(total_ * 1'000'000 / bandwidth_));
    }

private:
    long long bandwidth_;
    long long total_ = 0;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

} // namespace

std::optional<MediaBody> fileBody(const std::filesystem::path& file)
{
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    auto in = std::make_shared<std::ifstream>(file, std::ios::binary);
    if (ec || !*in)
        return std::nullopt;
    MediaBody body;
    body.size = static_cast<std::size_t>(size);
    body.contentType = contentTypeFor(file);
    body.tag = file.filename().string() + "-" + std::to_string(size);
    // The reader shares ownership of the stream, so the file stays open while a copy of the reader
    // lives. Fewer than n bytes, as when the file shrank after its size was taken, gives null,
    // which ends the answer.
    body.read = [in](std::size_t offset, std::size_t n, char* buffer) -> const char* {
        // A short read leaves the fail bit set, and seekg would then not move.
        in->clear();
        in->seekg(static_cast<std::streamoff>(offset));
        in->read(buffer, static_cast<std::streamsize>(n));
        return static_cast<std::size_t>(in->gcount()) == n ? buffer : nullptr;
    };
    return body;
}

MediaBody generatedBody(std::size_t size)
{
    // A window into the repeating pattern starts at any offset without copying.
    static const std::vector<char> pattern = [] {
        // The largest start is 250, so 251 spare bytes leave room for a full chunk behind it.
        // Offset 1000 starts at 1000 % 251 = 247.
        std::vector<char> bytes(kChunk + 251);
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>(i % 251);
        return bytes;
    }();
    MediaBody body;
    body.size = size;
    body.contentType = "application/octet-stream";
    body.tag = "generated-" + std::to_string(size);
    body.read = [](std::size_t offset, std::size_t, char*) { return pattern.data() + offset % 251; };
    return body;
}

void answerMedia(MediaState& media, const std::atomic_bool& stopping, long long bandwidth, const httplib::Request& req,
                 httplib::Response& res, MediaBody body)
{
    MediaLog::Entry entry;
    entry.method = req.method;
    entry.path = req.path;
    entry.range = req.get_header_value("Range");
    entry.ifRange = req.get_header_value("If-Range");
    const auto sent = media.log.record(entry);

    const bool newVersion = [&] {
        const auto fault = media.faults.peek(req.path);
        return fault && fault->kind == MediaFault::Kind::NewVersion;
    }();
    const std::string etag = "\"" + body.tag + (newVersion ? "-v2" : "-v1") + "\"";
    const std::string modified = kModified[newVersion ? 1 : 0];
    res.set_header("Accept-Ranges", "bytes");
    res.set_header("ETag", etag);
    res.set_header("Last-Modified", modified);

    // The request object is the server's own (not const); the handler only sees it as const.
    auto& ranges = const_cast<httplib::Request&>(req).ranges;
    std::optional<MediaFault> fault = media.faults.peek(req.path);
    // Looks before taking, so that the other kinds lose no turn here. The turn is used before the
    // range is checked, so a HEAD request or a 416 answer counts as well.
    if (fault && (fault->kind == MediaFault::Kind::Cut || fault->kind == MediaFault::Kind::Stall))
        fault = media.faults.take(req.path);
    const bool ignoreRange = fault && fault->kind == MediaFault::Kind::IgnoreRange;
    // httplib has already parsed Range into this list; emptying it makes the answer the whole body
    // with 200. That is also what a stale If-Range must get, whether it holds an ETag or a date.
    if (ignoreRange || (!entry.ifRange.empty() && entry.ifRange != etag && entry.ifRange != modified))
        ranges.clear();
    // For a body of 1000 bytes, "bytes=1000-" starts past the last byte, 999, and gets 416. A
    // suffix range such as "bytes=-500" has a first of -1 and passes.
    if (ranges.size() == 1 && ranges.front().first >= 0 &&
        static_cast<std::size_t>(ranges.front().first) >= body.size) {
        ranges.clear();
        res.status = 416;
        res.set_header("Content-Range", "bytes */" + std::to_string(body.size));
        media.log.setStatus(sent, 416);
        return;
    }
    res.status = ranges.empty() ? 200 : 206;
    media.log.setStatus(sent, res.status);

    const long long cutAt = fault && fault->kind == MediaFault::Kind::Cut ? fault->bytes : -1;
    const long long stallAt = fault && fault->kind == MediaFault::Kind::Stall ? fault->bytes : -1;
    auto pace = std::make_shared<Pace>(bandwidth);
    auto buffer = std::make_shared<std::vector<char>>();
    auto read = std::move(body.read);
    const std::string path = req.path;
    res.set_content_provider(
        body.size, body.contentType,
        [=, &media, &stopping](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            using namespace std::chrono_literals;
            std::size_t n = std::min(length, pace->chunk());
            const long long done = sent->load();
            // The cut counts bytes sent in this answer, not the file offset. With "cut:1000" and
            // no bandwidth limit the first call sends 1000 bytes and the second gets n = 0 and
            // closes.
            if (cutAt >= 0)
                n = static_cast<std::size_t>(std::min<long long>(static_cast<long long>(n), cutAt - done));
            if (stallAt >= 0 && done >= stallAt) {
                // Nothing more until the fault is lifted or the service stops; then close.
                while (!stopping && media.faults.peek(path))
                    std::this_thread::sleep_for(50ms);
                return false;
            }
            if (stallAt >= 0)
                n = static_cast<std::size_t>(std::min<long long>(static_cast<long long>(n), stallAt - done));
            if (n == 0)
                return false; // cut: the connection closes short of Content-Length
            if (buffer->size() < n)
                buffer->resize(n);
            const char* data = read(offset, n, buffer->data());
            if (!data || !sink.write(data, n))
                return false;
            *sent += static_cast<long long>(n);
            pace->sent(n);
            return true;
        });
}

} // namespace devservice
