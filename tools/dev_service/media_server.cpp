/*
 * Sets up the plain HTTP server and decides which handler answers a request. Each request passes
 * through a chain in which the first handler to return true ends it; what remains is served as
 * generated data or as a file from the media folder. Both kinds of body go out through
 * answerMedia, which also writes the request log, so a 405 or 404 from serveMedia leaves no entry
 * there.
 */
#include "media_server.h"

#include "control.h"
#include "http_util.h"
#include "media_answers.h"
#include "server_setup.h"

#include <charconv>

namespace devservice {
namespace {

// "/generated/1048576.bin" -> 1048576
std::optional<std::size_t> generatedSize(std::string_view path)
{
    constexpr std::string_view prefix = "/generated/", suffix = ".bin";
    // The length test also refuses a name without digits. In "/generated/1048576.bin" the digits
    // start at 11 and are 22 - 11 - 4 = 7 long.
    if (path.size() <= prefix.size() + suffix.size() || path.substr(0, prefix.size()) != prefix ||
        path.substr(path.size() - suffix.size()) != suffix)
        return std::nullopt;
    const auto digits = path.substr(prefix.size(), path.size() - prefix.size() - suffix.size());
    std::size_t size = 0;
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), size);
    // A sign, a stray letter or a number too large for size_t means this is no generated name, and
    // the path is then looked up as a file.
    if (ec != std::errc() || ptr != digits.data() + digits.size())
        return std::nullopt;
    return size;
}

void serveMedia(const ServiceState& state, MediaState& media, const httplib::Request& req, httplib::Response& res)
{
    if (req.method != "GET" && req.method != "HEAD") {
        setMessage(res, 405, "media is read-only");
        return;
    }
    const auto bandwidth = state.options.bandwidth;
    if (const auto size = generatedSize(req.path)) {
        answerMedia(media, state.stopping, bandwidth, req, res, generatedBody(*size));
        return;
    }
    const auto file = fileInside(state.options.mediaDir, std::string_view(req.path).substr(1));
    const auto body = file ? fileBody(*file) : std::nullopt;
    if (!body) {
        setMessage(res, 404, "no media file " + req.path);
        return;
    }
    answerMedia(media, state.stopping, bandwidth, req, res, *body);
}

// "/__control/media-faults" (GET, POST [{path, fault}], DELETE) and
// "/__control/media-requests" (GET, DELETE): the media port's own faults and log.
bool handleMediaControl(MediaState& media, const httplib::Request& req, httplib::Response& res)
{
    if (req.path == "/__control/media-requests") {
        // The answer is the list after clearing; other methods just read it.
        if (req.method == "DELETE")
            media.log.clear();
        setJson(res, 200, media.log.toJson());
        return true;
    }
    if (req.path != "/__control/media-faults")
        return false;
    answerFaultTable(media.faults, "media fault", req, res);
    return true;
}

} // namespace

std::unique_ptr<httplib::Server> makeMediaServer(ServiceState& state)
{
    auto server = std::make_unique<httplib::Server>();
    configureServer(*server);
    // The handler holds this by shared pointer, so faults and log live as long as the server keeps
    // the handler. The service state is held by reference and must outlive the server.
    auto media = std::make_shared<MediaState>();
    routeEverything(*server, [&state, media](const httplib::Request& req, httplib::Response& res) {
        // The control handlers come before applyFault, so that a fault on a broad prefix cannot
        // block the request that would lift it. serveMedia comes last because it answers whatever
        // reaches it.
        if (handleMediaControl(*media, req, res))
            return;
        if (handleControl(state, req, res))
            return;
        if (applyFault(state.faults, state.stopping, req, res))
            return;
        if (state.oauth.handle(req, res))
            return;
        serveMedia(state, *media, req, res);
    });
    return server;
}

} // namespace devservice
