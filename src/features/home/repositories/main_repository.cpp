#include "features/home/repositories/main_repository.h"

#include "features/home/data/data_source/main_api_provider.h"

QCoro::Task<std::optional<HttpResponse>> MainRepository::checkVersionWithResponse()
{
    try {
        co_return co_await apiProvider.checkVersionWithResponse();
    } catch (const ServiceFailure&) {
        co_return std::nullopt;
    }
}
