/*
 * Maps the account operations to service requests: short arguments go into the address, larger
 * sets of fields into a JSON body. The methods hold no state and are not coroutines, so the
 * request is built during the call and the answer is left for the caller to interpret.
 */
#include "features/profile/data/data_source/remote/profile_api_provider.h"

#include "core/network/service_request.h"
#include "core/params/query_encoding.h"

using namespace tavora::app;
using namespace tavora::net;

namespace tavora::profile {

// Each operation builds its path and body and returns the gateway's task (service_request.h).

namespace {
using Json = nlohmann::ordered_json;
} // namespace

QCoro::Task<HttpResponse> ProfileApiProvider::getInfo(bool isRedirectingStatusCode)
{
    // The empty object is spelled out only to reach the third parameter, which passes the caller's
    // choice on to the gateway.
    return servicePostWithToken(QStringLiteral("/get-info"), Json::object(), isRedirectingStatusCode);
}

QCoro::Task<HttpResponse> ProfileApiProvider::changeInfo(QString firstName, QString lastName, QString displayName,
                                                         QString email, QString phone)
{
    Json body = Json::object();
    body["first_name"] = firstName.toStdString();
    body["last_name"] = lastName.toStdString();
    body["display_name"] = displayName.toStdString();
    body["email"] = email.toStdString();
    // Leaving the key out differs from the four fields above, which are sent even when empty.
    if (!phone.isEmpty())
        body["phone"] = phone.toStdString();
    return servicePostWithToken(QStringLiteral("/change-info"), std::move(body));
}

QCoro::Task<HttpResponse> ProfileApiProvider::setAvatar(QString id)
{
    // The id is free text: unencoded, a "&" in it would start another query parameter.
    return servicePostWithToken(QStringLiteral("/set-avatar?id=") + queryValue(id));
}

QCoro::Task<HttpResponse> ProfileApiProvider::listAvatar()
{
    return servicePostWithToken(QStringLiteral("/list-avatar"));
}

QCoro::Task<HttpResponse> ProfileApiProvider::createRequest(QString nameFa, QString nameEn, QString year, QString type)
{
    // ordered_json keeps insertion order, so the keys go out as written here, with name_en before
    // name_fa although the parameters come the other way round.
    Json body = Json::object();
    body["name_en"] = nameEn.toStdString();
    body["name_fa"] = nameFa.toStdString();
    body["type"] = type.toStdString();
    body["year"] = year.toStdString();
    return servicePostWithToken(QStringLiteral("/send-request"), std::move(body));
}

QCoro::Task<HttpResponse> ProfileApiProvider::listRequest()
{
    return servicePostWithToken(QStringLiteral("/list-request"));
}

QCoro::Task<HttpResponse> ProfileApiProvider::listMovieRequest()
{
    return servicePostWithToken(QStringLiteral("/list-movie-request"));
}

QCoro::Task<HttpResponse> ProfileApiProvider::removeRequest(qint64 id)
{
    // A decimal number holds only digits and perhaps a minus sign, so it needs no encoding.
    return servicePostWithToken(QStringLiteral("/remove-request?id=") + QString::number(id));
}

QCoro::Task<HttpResponse> ProfileApiProvider::listTransaction()
{
    return servicePostWithToken(QStringLiteral("/list-transaction"));
}

QCoro::Task<HttpResponse> ProfileApiProvider::textPlan()
{
    return serviceGet(QStringLiteral("/text-plan"));
}

} // namespace tavora::profile
