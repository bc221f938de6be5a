// The routing table of the HTTPS ports. A new endpoint is one line here and, where its answer
// is fixed, a fixture file; an endpoint with a fixture and no special behaviour needs no line.
#include "routes.h"

#include "handlers.h"
#include "http_util.h"

#include <array>

namespace devservice {
namespace {

constexpr std::array kRoutes = {
    Route{"GET", "/wp-json/api/v1/p/windows/checkversion", handleCheckVersion, true},
    Route{"GET", "/images/*", handleImage, true},
};

const Route *findRoute(const httplib::Request &req)
{
    const std::string_view method = req.method == "HEAD" ? "GET" : req.method;
    for (const auto &route : kRoutes) {
        if (method == route.method && pathMatches(route.path, req.path))
            return &route;
    }
    return nullptr;
}

} // namespace

void dispatch(const RequestContext &ctx, const httplib::Request &req, httplib::Response &res)
{
    const auto *route = findRoute(req);
    const auto &gatePass = ctx.state.options.gatePass;
    if ((!route || !route->open) && !gatePass.empty()
        && req.get_header_value("x-gate-pass") != gatePass) {
        setMessage(res, 403, "gate pass refused");
        return;
    }
    if (route)
        route->handler(ctx, req, res);
    else
        handleFixture(ctx, req, res);
}

} // namespace devservice
