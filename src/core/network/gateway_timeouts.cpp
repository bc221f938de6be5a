#include "core/network/gateway_timeouts.h"

GatewayTimeouts& gatewayTimeouts()
{
    static GatewayTimeouts timeouts;
    return timeouts;
}
