#pragma once

#include "service_state.h"

#include <httplib.h>

namespace devservice {

using RouteHandler = void (*)(const RequestContext&, const httplib::Request&, httplib::Response&);

// One entry of the routing table. A path ending in '*' matches every path with that prefix.
struct Route {
    const char* method; // HEAD requests are answered by the GET route
    const char* path;
    RouteHandler handler;
    bool open; // served without the gate pass
    // A fixture file named after the path, when there is one, answers instead of the handler
    // (tests and demos replace a generated answer this way).
    bool fixtureFirst = false;
};

// Answers a request that reached an HTTPS port: the matching route (or its fixture, when the
// route lets one replace it), else the fixture named after the path, else 404. Routes that are not open demand the gate pass (403 otherwise).
void dispatch(const RequestContext& ctx, const httplib::Request& req, httplib::Response& res);

} // namespace devservice
