/*
 * Turns the plan operations into POST requests with a JSON body. None of them is a coroutine: the
 * body is complete before the call returns, and the caller awaits the gateway's own task.
 */
#include "features/profile/data/data_source/remote/plan_api_provider.h"

#include "core/network/service_request.h"

using namespace tavora::net;

namespace tavora::profile {

// Each operation builds its body and returns the gateway's task (service_request.h).

namespace {
using Json = nlohmann::ordered_json;
} // namespace

QCoro::Task<HttpResponse> PlanApiProvider::planBuy()
{
    return servicePostWithToken(QStringLiteral("/plan-buy"));
}

QCoro::Task<HttpResponse> PlanApiProvider::checkDiscount(qint64 planId, QString code)
{
    Json body = Json::object();
    body["plan_id"] = planId;
    body["code"] = code.toStdString();
    return servicePostWithToken(QStringLiteral("/check-discount"), std::move(body));
}

QCoro::Task<HttpResponse> PlanApiProvider::buy(qint64 planId, std::optional<QString> code)
{
    Json body = Json::object();
    body["plan_id"] = planId;
    // Presence decides, not content: an empty string that is present is still sent as "code".
    if (code)
        body["code"] = code->toStdString();
    return servicePostWithToken(QStringLiteral("/buy"), std::move(body));
}

} // namespace tavora::profile
