#include "features/profile/repositories/profile_repository.h"

#include "config/di/locator.h"
#include "core/provider/user_provider.h"
#include "features/profile/data/data_source/remote/profile_api_provider.h"

#include <QDebug>

QCoro::Task<std::optional<UserModel>> ProfileRepository::getInfo(bool isRedirectingStatusCode)
{
    try {
        const HttpResponse response = co_await apiProvider.getInfo(isRedirectingStatusCode);
        const auto& data = response.data;
        if (!data.is_object() || !data.contains("data") || !data["data"].is_object())
            co_return std::nullopt;
        UserModel user = UserModel::fromJson(data["data"]);
        locator().get<UserProvider>().setData(user);
        co_return user;
    } catch (const std::exception& error) {
        qWarning().noquote() << "user info not read:" << error.what();
        co_return std::nullopt;
    }
}
