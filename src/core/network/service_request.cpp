#include "core/network/service_request.h"

#include "core/network/constants.h"

namespace tavora::net {

// Not coroutines: each hands the gateway its own copies of the address and the body and returns
// the gateway's task, so nothing here outlives the call.

QString serviceUrl(const QString& path, ServiceBase base)
{
    return (base == ServiceBase::Windows ? Constants::baseWindowsUrl() : Constants::baseUrl()) + path;
}

QCoro::Task<HttpResponse> serviceGet(const QString& path, ServiceBase base, HttpGetOptions options)
{
    return httpGet(serviceUrl(path, base), std::move(options));
}

QCoro::Task<HttpResponse> serviceGetWithToken(const QString& path)
{
    return httpGetWithToken(serviceUrl(path));
}

QCoro::Task<HttpResponse> servicePost(const QString& path, nlohmann::ordered_json body)
{
    return httpPost(serviceUrl(path), std::move(body));
}

QCoro::Task<HttpResponse> servicePostWithToken(const QString& path, nlohmann::ordered_json body,
                                               bool isRedirectingStatusCode)
{
    return httpPostWithToken(serviceUrl(path), std::move(body), isRedirectingStatusCode);
}

} // namespace tavora::net
