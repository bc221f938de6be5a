#include "features/profile/repositories/plan_repository.h"

#include "config/app_colors.h"
#include "core/json/answer_shapes.h"
#include "core/network/failure_message.h"
#include "core/utils/user_message.h"
#include "features/profile/data/data_source/remote/plan_api_provider.h"

#include <QDebug>

// `co_return co_await` is safe with this compiler; only a local or a temporary is co_returned,
// since QCoro 0.8 moves from any other lvalue (tests/coroutines/co_return_await_test.cpp).

using jsonio::Json;

namespace {

// The bar shown when the service refused: its own message, or an empty bar when it gave none.
void tellRefusal(const ServiceFailure& failure)
{
    showUserMessage(failureMessage(failure).value_or(QString()), AppColors::red);
}

// The bar shown when no usable answer came (the overall time-out, an answer of another shape).
void tellNoAnswer(const char* what, const std::exception& error)
{
    qWarning().noquote() << what << "failed:" << error.what();
    showUserMessage(QStringLiteral("پاسخ درستی از سرویس نرسید؛ لطفاً دوباره تلاش کنید."), AppColors::red);
}

} // namespace

QCoro::Task<QList<PlanModel>> PlanRepository::planBuy()
{
    try {
        QCoro::Task<HttpResponse> pending = apiProvider.planBuy();
        HttpResponse response = co_await pending;
        QList<PlanModel> plans = jsonio::listAnswer<PlanModel>(response.data, "/plan-buy");
        co_return plans;
    } catch (const std::exception& error) {
        qWarning().noquote() << "/plan-buy failed:" << error.what();
        co_return QList<PlanModel>{};
    }
}

QCoro::Task<std::optional<Json>> PlanRepository::checkDiscount(qint64 planId, QString code)
{
    try {
        QCoro::Task<HttpResponse> pending = apiProvider.checkDiscount(planId, std::move(code));
        HttpResponse response = co_await pending;
        jsonio::requireObject(response.data, "/check-discount");
        std::optional<Json> answer = response.data;
        co_return answer;
    } catch (const ServiceFailure& failure) {
        tellRefusal(failure);
    } catch (const std::exception& error) {
        tellNoAnswer("/check-discount", error);
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> PlanRepository::buy(qint64 planId, std::optional<QString> code)
{
    try {
        QCoro::Task<HttpResponse> pending = apiProvider.buy(planId, std::move(code));
        HttpResponse response = co_await pending;
        jsonio::requireObject(response.data, "/buy");
        std::optional<QString> url = jsonio::text(jsonio::at(response.data, "url"));
        if (!url)
            throw DecodeError("/buy: the answer has no \"url\"");
        co_return url;
    } catch (const ServiceFailure& failure) {
        tellRefusal(failure);
    } catch (const std::exception& error) {
        tellNoAnswer("/buy", error);
    }
    co_return std::nullopt;
}
