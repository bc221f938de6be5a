/*
 * Holds one mutable set of time bounds, shared by all callers.
 */
#include "core/network/gateway_timeouts.h"

namespace tavora::net {

GatewayTimeouts& gatewayTimeouts()
{
    static GatewayTimeouts timeouts;
    return timeouts;
}

} // namespace tavora::net
