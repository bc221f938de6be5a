#pragma once

#include <httplib.h>

namespace devservice {

// Settings shared by every port: enough worker threads for requests held by faults, long
// keep-alive so clients can reuse connections, and patient writes for slow readers.
void configureServer(httplib::Server& server);

// Sends every method and path to one handler, which does its own routing.
void routeEverything(httplib::Server& server, const httplib::Server::Handler& handler);

} // namespace devservice
