#pragma once

#include "core/network/http_handler.h"

#include <QCoroTask>

// Builds the account endpoints' addresses and bodies and calls the gateway.
class ProfileApiProvider {
public:
    // POST base "/get-info" with the token and an empty object.
    QCoro::Task<HttpResponse> getInfo(bool isRedirectingStatusCode = true);
};
