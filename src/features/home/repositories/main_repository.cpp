#include "features/home/repositories/main_repository.h"

#include "features/home/data/data_source/main_api_provider.h"

QCoro::Task<std::optional<HttpResponse>> MainRepository::checkVersionWithResponse()
{
    try {
        HttpResponse response = co_await apiProvider.checkVersionWithResponse();
        co_return response;
    } catch (const ServiceFailure&) {
        co_return std::nullopt;
    }
}
