#pragma once

#include "core/network/http_handler.h"

#include <QCoroTask>

#include <optional>

// Builds the subscription endpoints' bodies and calls the gateway (POST with the token).
class PlanApiProvider {
public:
    QCoro::Task<HttpResponse> planBuy();
    QCoro::Task<HttpResponse> checkDiscount(qint64 planId, QString code);
    // "code" is sent only when one is given.
    QCoro::Task<HttpResponse> buy(qint64 planId, std::optional<QString> code);
};
