#include "features/profile/data/data_source/remote/plan_api_provider.h"

#include "config/constants.h"

// `co_return co_await` is safe with this compiler; only a local or a temporary is co_returned,
// since QCoro 0.8 moves from any other lvalue (tests/coroutines/co_return_await_test.cpp).

namespace {

using Json = nlohmann::ordered_json;

QCoro::Task<HttpResponse> postWithToken(QString path, Json body)
{
    QString url = Constants::baseUrl() + path;
    QCoro::Task<HttpResponse> pending = httpPostWithToken(std::move(url), std::move(body));
    HttpResponse response = co_await pending;
    co_return response;
}

} // namespace

QCoro::Task<HttpResponse> PlanApiProvider::planBuy()
{
    QCoro::Task<HttpResponse> pending = postWithToken(QStringLiteral("/plan-buy"), Json::object());
    HttpResponse response = co_await pending;
    co_return response;
}

QCoro::Task<HttpResponse> PlanApiProvider::checkDiscount(qint64 planId, QString code)
{
    Json body = Json::object();
    body["plan_id"] = planId;
    body["code"] = code.toStdString();
    QCoro::Task<HttpResponse> pending = postWithToken(QStringLiteral("/check-discount"), std::move(body));
    HttpResponse response = co_await pending;
    co_return response;
}

QCoro::Task<HttpResponse> PlanApiProvider::buy(qint64 planId, std::optional<QString> code)
{
    Json body = Json::object();
    body["plan_id"] = planId;
    if (code)
        body["code"] = code->toStdString();
    QCoro::Task<HttpResponse> pending = postWithToken(QStringLiteral("/buy"), std::move(body));
    HttpResponse response = co_await pending;
    co_return response;
}
