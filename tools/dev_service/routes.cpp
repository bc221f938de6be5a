// The routing table of the HTTPS ports. A new endpoint is one line here and, where its answer
// is fixed, a fixture file; an endpoint with a fixture and no special behaviour needs no line.
#include "routes.h"

#include "account_handlers.h"
#include "catalogue_handlers.h"
#include "download_handlers.h"
#include "handlers.h"
#include "http_util.h"

#include <array>

namespace devservice {
namespace {

// Adjacent string literals are joined by the compiler, so each path below is still one constant
// string. The macro is removed after the table to keep the short name from leaking further.
#define API "/wp-json/api/v1"

// Searched from the top, so if two patterns fit a path, the earlier one answers. The first flag is
// `open`, the second `fixtureFirst`, which is false when left out. The download link has both
// false: it demands the gate pass, and a fixture does not replace its handler.
constexpr std::array kRoutes = {
    Route{"GET", API "/p/windows/checkversion", handleCheckVersion, true},
    Route{"GET", "/images/*", handleImage, true},
    Route{"GET", "/payment", handlePaymentPage, true},
    Route{"GET", "/dl/*", handleDownloadLink, false},

    // The catalogue.
    Route{"GET", API "/p/windows/index", handleIndex, false, true},
    Route{"GET", API "/p/windows/movie", handleMovieFeed, false, true},
    Route{"GET", API "/p/windows/serial", handleSerialFeed, false, true},
    Route{"GET", API "/p/windows/app-update", handleAppUpdate, false, true},
    Route{"GET", API "/get-posts", handleGetPosts, false, true},
    Route{"GET", API "/get-all-categories/*", handleTaxonomy, false, true},
    Route{"GET", API "/data-actor/*", handleDataActor, false, true},
    Route{"GET", API "/data-director/*", handleDataDirector, false, true},
    Route{"GET", API "/list-all-actors", handleAllActors, false, true},
    Route{"GET", API "/director", handleDirectors, false, true},
    Route{"GET", API "/list-all-collection", handleCollections, false, true},
    Route{"GET", API "/get-mazmon", handleThemes, false, true},
    Route{"GET", API "/daily-post", handleDailyPost, false, true},
    Route{"GET", API "/data-post/*", handleDataPost, false, true},
    Route{"POST", API "/track-visit", handleTrackVisit, false, true},
    Route{"POST", API "/send-comment", handleSendComment, false, true},
    Route{"POST", API "/add-watch-list", handleAddWatchList, false, true},
    Route{"POST", API "/see-series", handleSeeSeries, false, true},
    Route{"POST", API "/send-gozaresh", handleReport, false, true},

    // Sign-in and the account.
    Route{"POST", API "/login-user", handleLogin, false, true},
    Route{"POST", API "/register-user", handleRegister, false, true},
    Route{"POST", API "/login-google", handleLoginGoogle, false, true},
    Route{"POST", API "/send-sms-email", handleSendRecoveryCode, false, true},
    Route{"POST", API "/change-password-email", handleChangePassword, false, true},
    Route{"POST", API "/get-info", handleGetInfo, false, true},
    Route{"POST", API "/change-info", handleChangeInfo, false, true},
    Route{"POST", API "/set-avatar", handleSetAvatar, false, true},
    Route{"POST", API "/list-avatar", handleListAvatar, false, true},
    Route{"POST", API "/send-request", handleSendRequest, false, true},
    Route{"POST", API "/list-request", handleListRequest, false, true},
    Route{"POST", API "/list-movie-request", handleListMovieRequest, false, true},
    Route{"POST", API "/remove-request", handleRemoveRequest, false, true},
    Route{"POST", API "/list-transaction", handleListTransaction, false, true},
    Route{"GET", API "/text-plan", handleTextPlan, false, true},
    Route{"POST", API "/plan-buy", handlePlanBuy, false, true},
    Route{"POST", API "/check-discount", handleCheckDiscount, false, true},
    Route{"POST", API "/buy", handleBuy, false, true},
    Route{"POST", API "/watch-list", handleWatchList, false, true},
};

#undef API

// Gives a pointer into the constant table, valid for the whole run, or null when no entry fits
// both method and path. A POST to a path listed only for GET therefore counts as having no route.
const Route* findRoute(const httplib::Request& req)
{
    // Both branches as views: a ternary of "GET" and a std::string makes a temporary string,
    // and a view of it dangles (every HEAD request used to miss its route).
    const std::string_view method = req.method == "HEAD" ? std::string_view("GET") : std::string_view(req.method);
    // Comparing a view with the table's C string compares the characters, not the addresses.
    for (const auto& route : kRoutes) {
        if (method == route.method && pathMatches(route.path, req.path))
            return &route;
    }
    return nullptr;
}

} // namespace

void dispatch(const RequestContext& ctx, const httplib::Request& req, httplib::Response& res)
{
    // Looked up before the gate check, because the route's own `open` flag decides whether the
    // pass is needed.
    const auto* route = findRoute(req);
    const auto& gatePass = ctx.state.options.gatePass;
    // A path without a route needs the pass too, so answers that exist only as fixtures are
    // guarded like the listed ones. An empty configured pass turns the check off. A request
    // without the header reads as "" and is refused whenever a pass is configured.
    if ((!route || !route->open) && !gatePass.empty() && req.get_header_value("x-gate-pass") != gatePass) {
        setMessage(res, 403, "gate pass refused");
        return;
    }
    // The handler runs when there is a route and no fixture takes its place. For example, a
    // data-post path with its own fixture file goes to handleFixture, and without one to
    // handleDataPost. A path with no route also ends in handleFixture. For routes with
    // fixtureFirst false the file lookup is skipped altogether.
    if (route && !(route->fixtureFirst && ctx.state.fixtures.text(Fixtures::nameForPath(req.path))))
        route->handler(ctx, req, res);
    else
        handleFixture(ctx, req, res);
}

} // namespace devservice
