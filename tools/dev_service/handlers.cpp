/*
 * Answers the version probe, picture requests and fixture requests. Each handler reads the shared
 * state through its RequestContext, turns the path into a file or fixture name and fills the
 * response, with 404 when a picture or fixture is not found.
 */
#include "handlers.h"

#include "http_util.h"

namespace devservice {
namespace {

// A pool name for the decoy that cannot contain the marker, whatever the marker is.
std::string decoyPool(const std::string& marker)
{
    for (const char* name : {"pool-edge-1", "pool-cdn-2", "pool-z-9"}) {
        if (std::string_view(name).find(marker) == std::string_view::npos)
            return name;
    }
    // Reached only by a marker found in all three names, such as "pool", and no such marker occurs
    // in "0".
    return "0";
}

} // namespace

void handleCheckVersion(const RequestContext& ctx, const httplib::Request&, httplib::Response& res)
{
    const auto& options = ctx.state.options;
    // A fixture may carry more of the answer; the version always comes from the options.
    auto body = ctx.state.fixtures.json(Fixtures::nameForPath("/wp-json/api/v1/p/windows/checkversion"))
                    .value_or(nlohmann::json::object());
    // A fixture holding an array, say, would make the keyed assignment below throw.
    if (!body.is_object())
        body = nlohmann::json::object();
    body["current_version"] = options.currentVersion;
    res.set_header("x-ingress-pool", ctx.decoy ? decoyPool(options.marker) : "pool-" + options.marker + "-1");
    setJson(res, 200, body);
}

void handleImage(const RequestContext& ctx, const httplib::Request& req, httplib::Response& res)
{
    constexpr std::string_view prefix = "/images/";
    // The route must pass only paths that start with the prefix; it is cut off by length, not
    // compared.
    const auto name = std::string_view(req.path).substr(prefix.size());
    const auto& mediaDir = ctx.state.options.mediaDir;
    const auto file = mediaDir.empty() ? std::nullopt : fileInside(std::filesystem::path(mediaDir) / "images", name);
    if (!file) {
        setMessage(res, 404, "no picture " + std::string(name));
        return;
    }
    // A bandwidth of 0 means no limit.
    serveFile(res, *file, 0);
}

void handleFixture(const RequestContext& ctx, const httplib::Request& req, httplib::Response& res)
{
    const auto content = ctx.state.fixtures.text(Fixtures::nameForPath(req.path));
    if (!content) {
        setMessage(res, 404, "no route for " + req.method + " " + req.path);
        return;
    }
    res.status = 200;
    res.set_content(*content, "application/json; charset=utf-8");
}

} // namespace devservice
