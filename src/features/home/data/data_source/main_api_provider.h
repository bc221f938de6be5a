#pragma once

#include "core/network/http_handler.h"

#include <QCoroTask>

// Builds the catalogue endpoints' addresses, queries and bodies and calls the gateway.
class MainApiProvider {
public:
    // GET windows base "/checkversion" with 5-second send and receive time-outs.
    QCoro::Task<HttpResponse> checkVersionWithResponse();
};
