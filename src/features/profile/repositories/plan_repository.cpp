#include "features/profile/repositories/plan_repository.h"

#include "core/json/answer_shapes.h"
#include "core/network/repository_call.h"
#include "features/profile/data/data_source/remote/plan_api_provider.h"

using namespace tavora::json;
using namespace tavora::net;

namespace tavora::profile {

// The plan list runs under FailurePolicy::LogEverything; the discount check and the purchase
// under FailurePolicy::TellViewer, which also tells the viewer why (core/network/repository_call.h).

using jsonio::Json;

namespace {

// The payment page's address under "url".
std::optional<QString> paymentUrlOf(const HttpResponse& response)
{
    jsonio::requireObject(response.data, "/buy");
    std::optional<QString> url = jsonio::text(jsonio::at(response.data, "url"));
    if (!url)
        throw DecodeError("/buy: the answer has no \"url\"");
    return url;
}

} // namespace

QCoro::Task<QList<PlanModel>> PlanRepository::planBuy()
{
    return listCall<PlanModel>(apiProvider.planBuy(), FailurePolicy::LogEverything, "/plan-buy");
}

QCoro::Task<std::optional<Json>> PlanRepository::checkDiscount(qint64 planId, QString code)
{
    return objectCall(apiProvider.checkDiscount(planId, std::move(code)), FailurePolicy::TellViewer, "/check-discount");
}

QCoro::Task<std::optional<QString>> PlanRepository::buy(qint64 planId, std::optional<QString> code)
{
    return repositoryCall(apiProvider.buy(planId, std::move(code)), FailurePolicy::TellViewer, "/buy", paymentUrlOf);
}

} // namespace tavora::profile
