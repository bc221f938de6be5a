#include "features/profile/data/data_source/remote/profile_api_provider.h"

#include "config/constants.h"

QCoro::Task<HttpResponse> ProfileApiProvider::getInfo(bool isRedirectingStatusCode)
{
    co_return co_await httpPostWithToken(Constants::baseUrl() + QStringLiteral("/get-info"),
                                         nlohmann::ordered_json::object(), isRedirectingStatusCode);
}
