#pragma once

#include <functional>

namespace tavora::net {

// What the gateway does when the service refuses the access token (401 or 403). The core
// library has no router: start-up sets this to open "/register" with the history cleared.
// Unset, a refusal only prints its line.
void setUnauthorizedHandler(std::function<void()> handler);
void notifyUnauthorized();

} // namespace tavora::net
