#pragma once

#include "core/json/json_fields.h"
#include "features/profile/data/model/plan_model.h"

#include <QCoroTask>
#include <QList>

#include <optional>

namespace tavora::profile {

class PlanApiProvider;

// Subscription plans and their purchase. Every failure gives a plain result; `checkDiscount`
// and `buy` also tell the viewer why (the service's own "message" text, in red):
// FailurePolicy::LogEverything and TellViewer (core/network/repository_call.h).
class PlanRepository {
public:
    explicit PlanRepository(PlanApiProvider& provider)
        : apiProvider(provider)
    {
    }

    QCoro::Task<QList<PlanModel>> planBuy();
    // The service's answer (its "discount" and "price_pay"), or nothing after a failure.
    QCoro::Task<std::optional<json::jsonio::Json>> checkDiscount(qint64 planId, QString code);
    // The payment page's address, or nothing after a failure.
    QCoro::Task<std::optional<QString>> buy(qint64 planId, std::optional<QString> code = {});

    PlanApiProvider& apiProvider;
};

} // namespace tavora::profile
