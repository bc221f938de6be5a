#pragma once

#include "service_state.h"

#include <httplib.h>

namespace devservice {

// The tests' handle on a running service, on the plain port under "/__control/":
//   GET|POST|DELETE /__control/faults    list | add [{path, fault}] | clear
//   GET|DELETE      /__control/requests  the HTTPS request log | clear it
//   GET|DELETE      /__control/stats     {"tlsConnections": N, ...} | reset the counters
// Returns false when the path is not a control path.
bool handleControl(ServiceState &state, const httplib::Request &req, httplib::Response &res);

} // namespace devservice
