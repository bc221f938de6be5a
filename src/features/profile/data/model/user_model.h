#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QString>

#include <nlohmann/json.hpp>
#include <optional>

namespace tavora::profile {

// The signed-in viewer as the service describes it.
struct UserModel {
    std::optional<QString> ID;
    std::optional<QString> user_login;
    std::optional<QString> user_nicename;
    std::optional<QString> user_email;
    std::optional<QString> user_url;
    // Absent when the service sends none or a text that is not an ISO-8601 date and time.
    std::optional<QDateTime> user_registered;
    std::optional<QString> user_activation_key;
    std::optional<QString> user_status;
    std::optional<QString> display_name;
    std::optional<QString> first_name;
    std::optional<QString> last_name;
    std::optional<QString> phone;
    QString expire_licence; // when the subscription ends; empty when the service sends none
    std::optional<bool> is_vip;
    std::optional<QString> avatar;

    static UserModel fromJson(const nlohmann::ordered_json& j);
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    // Whole days from `now` until the subscription ends, truncated toward zero (36 hours
    // give 1; an end in the past gives 0 or less). 0 when "expire_licence" is not a date.
    [[nodiscard]] qint64 remainingDays(const QDateTime& now) const;

    bool operator==(const UserModel&) const = default;
};

// An ISO-8601 date and time ("2024-03-01 10:20:30", "2024-03-01T10:20:30.5Z", "2024-03-01",
// "...+03:30"); local time when the text has no offset. Absent when the text does not parse.
std::optional<QDateTime> parseIsoDateTime(const QString& text);

} // namespace tavora::profile

Q_DECLARE_METATYPE(tavora::profile::UserModel)
