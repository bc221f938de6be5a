#include "features/home/data/data_source/main_api_provider.h"

#include "config/constants.h"

QCoro::Task<HttpResponse> MainApiProvider::checkVersionWithResponse()
{
    HttpGetOptions options;
    options.sendAndReciveTimout = 5;
    HttpResponse response = co_await httpGet(Constants::baseWindowsUrl() + QStringLiteral("/checkversion"), options);
    co_return response;
}
