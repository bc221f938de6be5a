#pragma once

#include "service_state.h"

#include <httplib.h>
#include <memory>

namespace devservice {

// The plain HTTP port: media files from the media folder and "/generated/<bytes>.bin",
// both with Range and HEAD support and the bandwidth limit, plus the control endpoints.
// Faults apply here too (except to the control endpoints); the media port keeps faults and
// a request log of its own (see media_answers.h).
std::unique_ptr<httplib::Server> makeMediaServer(ServiceState& state);

} // namespace devservice
