#pragma once

#include "core/network/http_handler.h"

#include <QCoroTask>

#include <optional>

namespace tavora::profile {

// Builds the subscription endpoints' bodies and calls the gateway (POST with the token).
class PlanApiProvider {
public:
    QCoro::Task<net::HttpResponse> planBuy();
    QCoro::Task<net::HttpResponse> checkDiscount(qint64 planId, QString code);
    // "code" is sent only when one is given.
    QCoro::Task<net::HttpResponse> buy(qint64 planId, std::optional<QString> code);
};

} // namespace tavora::profile
