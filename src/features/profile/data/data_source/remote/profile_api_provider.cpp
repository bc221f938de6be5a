#include "features/profile/data/data_source/remote/profile_api_provider.h"

#include "config/constants.h"

QCoro::Task<HttpResponse> ProfileApiProvider::getInfo(bool isRedirectingStatusCode)
{
    // Awaited into a local first: GCC 12 mishandles `co_return co_await`.
    HttpResponse response = co_await httpPostWithToken(Constants::baseUrl() + QStringLiteral("/get-info"),
                                                       nlohmann::ordered_json::object(), isRedirectingStatusCode);
    co_return response;
}
