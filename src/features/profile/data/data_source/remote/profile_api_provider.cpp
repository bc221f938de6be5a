#include "features/profile/data/data_source/remote/profile_api_provider.h"

#include "config/constants.h"
#include "core/params/query_encoding.h"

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

QCoro::Task<HttpResponse> emptyPost(QString path)
{
    QCoro::Task<HttpResponse> pending = postWithToken(std::move(path), Json::object());
    HttpResponse response = co_await pending;
    co_return response;
}

} // namespace

QCoro::Task<HttpResponse> ProfileApiProvider::getInfo(bool isRedirectingStatusCode)
{
    QString url = Constants::baseUrl() + QStringLiteral("/get-info");
    QCoro::Task<HttpResponse> pending = httpPostWithToken(std::move(url), Json::object(), isRedirectingStatusCode);
    HttpResponse response = co_await pending;
    co_return response;
}

QCoro::Task<HttpResponse> ProfileApiProvider::changeInfo(QString firstName, QString lastName, QString displayName,
                                                         QString email, QString phone)
{
    Json body = Json::object();
    body["first_name"] = firstName.toStdString();
    body["last_name"] = lastName.toStdString();
    body["display_name"] = displayName.toStdString();
    body["email"] = email.toStdString();
    if (!phone.isEmpty())
        body["phone"] = phone.toStdString();
    QCoro::Task<HttpResponse> pending = postWithToken(QStringLiteral("/change-info"), std::move(body));
    HttpResponse response = co_await pending;
    co_return response;
}

QCoro::Task<HttpResponse> ProfileApiProvider::setAvatar(QString id)
{
    QCoro::Task<HttpResponse> pending = emptyPost(QStringLiteral("/set-avatar?id=") + queryValue(id));
    HttpResponse response = co_await pending;
    co_return response;
}

QCoro::Task<HttpResponse> ProfileApiProvider::listAvatar()
{
    QCoro::Task<HttpResponse> pending = emptyPost(QStringLiteral("/list-avatar"));
    HttpResponse response = co_await pending;
    co_return response;
}

QCoro::Task<HttpResponse> ProfileApiProvider::createRequest(QString nameFa, QString nameEn, QString year, QString type)
{
    Json body = Json::object();
    body["name_en"] = nameEn.toStdString();
    body["name_fa"] = nameFa.toStdString();
    body["type"] = type.toStdString();
    body["year"] = year.toStdString();
    QCoro::Task<HttpResponse> pending = postWithToken(QStringLiteral("/send-request"), std::move(body));
    HttpResponse response = co_await pending;
    co_return response;
}

QCoro::Task<HttpResponse> ProfileApiProvider::listRequest()
{
    QCoro::Task<HttpResponse> pending = emptyPost(QStringLiteral("/list-request"));
    HttpResponse response = co_await pending;
    co_return response;
}

QCoro::Task<HttpResponse> ProfileApiProvider::listMovieRequest()
{
    QCoro::Task<HttpResponse> pending = emptyPost(QStringLiteral("/list-movie-request"));
    HttpResponse response = co_await pending;
    co_return response;
}

QCoro::Task<HttpResponse> ProfileApiProvider::removeRequest(qint64 id)
{
    QCoro::Task<HttpResponse> pending = emptyPost(QStringLiteral("/remove-request?id=") + QString::number(id));
    HttpResponse response = co_await pending;
    co_return response;
}

QCoro::Task<HttpResponse> ProfileApiProvider::listTransaction()
{
    QCoro::Task<HttpResponse> pending = emptyPost(QStringLiteral("/list-transaction"));
    HttpResponse response = co_await pending;
    co_return response;
}

QCoro::Task<HttpResponse> ProfileApiProvider::textPlan()
{
    QString url = Constants::baseUrl() + QStringLiteral("/text-plan");
    QCoro::Task<HttpResponse> pending = httpGet(std::move(url));
    HttpResponse response = co_await pending;
    co_return response;
}
