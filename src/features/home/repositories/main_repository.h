#pragma once

#include "core/network/http_handler.h"

#include <QCoroTask>

#include <optional>

class MainApiProvider;

// What pages ask of the catalogue: decoded records, or a neutral result when the service
// call fails.
class MainRepository {
public:
    explicit MainRepository(MainApiProvider& provider)
        : apiProvider(provider)
    {
    }

    // The whole answer of the version probe, or nothing after a service failure.
    QCoro::Task<std::optional<HttpResponse>> checkVersionWithResponse();

    MainApiProvider& apiProvider;
};
