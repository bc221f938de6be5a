#pragma once

#include "features/profile/data/model/user_model.h"

#include <QCoroTask>

#include <optional>

class ProfileApiProvider;

// The signed-in viewer's account: every failure gives a plain result.
class ProfileRepository {
public:
    explicit ProfileRepository(ProfileApiProvider& provider)
        : apiProvider(provider)
    {
    }

    // The signed-in user, also handed to `UserProvider`; nothing on any failure, and then
    // `UserProvider` keeps what it had.
    QCoro::Task<std::optional<UserModel>> getInfo(bool isRedirectingStatusCode = true);

    ProfileApiProvider& apiProvider;
};
