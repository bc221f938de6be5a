#pragma once

#include <chrono>

namespace tavora::net {

// The length of one second in the gateway's time bounds (the send and receive time-outs,
// given in whole seconds, and the 45-second bound of every request). Only tests change it,
// to run the time-out paths quickly.
struct GatewayTimeouts {
    std::chrono::milliseconds second{1000};
    int overallSeconds = 45;
};

GatewayTimeouts& gatewayTimeouts();

} // namespace tavora::net
