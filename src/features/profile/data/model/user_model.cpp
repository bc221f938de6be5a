/*
 * Converts the viewer's account from JSON to the struct and back, and works out the days left on
 * the subscription. The registration date is parsed while reading, but the subscription's end
 * stays raw text until remainingDays() parses it, both through parseIsoDateTime().
 */
#include "features/profile/data/model/user_model.h"

#include "core/json/json_fields.h"

using namespace tavora::json;

namespace tavora::profile {

using namespace jsonio;

std::optional<QDateTime> parseIsoDateTime(const QString& text)
{
    const QDateTime parsed = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
    if (!parsed.isValid())
        return std::nullopt;
    return parsed;
}

UserModel UserModel::fromJson(const Json& j)
{
    requireObject(j, "UserModel");
    UserModel u;
    u.ID = text(at(j, "ID"));
    u.user_login = text(at(j, "user_login"));
    u.user_nicename = text(at(j, "user_nicename"));
    u.user_email = text(at(j, "user_email"));
    u.user_url = text(at(j, "user_url"));
    // A missing text and an unreadable one both leave the field absent.
    if (const auto registered = text(at(j, "user_registered")))
        u.user_registered = parseIsoDateTime(*registered);
    u.user_activation_key = text(at(j, "user_activation_key"));
    u.user_status = text(at(j, "user_status"));
    u.display_name = text(at(j, "display_name"));
    u.first_name = text(at(j, "first_name"));
    u.last_name = text(at(j, "last_name"));
    u.phone = text(at(j, "phone"));
    // Not optional, so a missing value becomes an empty string, and toJson() writes it back as
    // text.
    u.expire_licence = text(at(j, "expire_licence")).value_or(QString());
    u.is_vip = flag(at(j, "is_vip"));
    u.avatar = text(at(j, "avatar"));
    return u;
}

Json UserModel::toJson() const
{
    Json j = Json::object();
    j["ID"] = put(ID);
    j["user_login"] = put(user_login);
    j["user_nicename"] = put(user_nicename);
    j["user_email"] = put(user_email);
    j["user_url"] = put(user_url);
    // The date is written anew, not echoed: "2024-03-01 10:20:30" comes back as
    // "2024-03-01T10:20:30.000". An absent date becomes null.
    j["user_registered"] = user_registered ? put(user_registered->toString(Qt::ISODateWithMs)) : Json(nullptr);
    j["user_activation_key"] = put(user_activation_key);
    j["user_status"] = put(user_status);
    j["display_name"] = put(display_name);
    j["first_name"] = put(first_name);
    j["last_name"] = put(last_name);
    j["phone"] = put(phone);
    j["expire_licence"] = put(expire_licence);
    j["is_vip"] = put(is_vip);
    j["avatar"] = put(avatar);
    return j;
}

qint64 UserModel::remainingDays(const QDateTime& now) const
{
    const auto end = parseIsoDateTime(expire_licence);
    if (!end)
        return 0;
    constexpr qint64 msPerDay = 24LL * 60 * 60 * 1000;
    // 23 hours are 82,800,000 ms, which divided by 86,400,000 gives 0; an end 12 hours ago also
    // gives 0, so 0 alone does not tell whether the end has passed.
    return now.msecsTo(*end) / msPerDay; // integer division truncates toward zero
}

} // namespace tavora::profile
