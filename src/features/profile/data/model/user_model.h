#pragma once

#include <QString>

#include <optional>

// The signed-in user as the service describes it.
struct UserModel {
    std::optional<qint64> id;
    std::optional<QString> user_login;
    std::optional<QString> display_name;
    std::optional<QString> user_email;
};
