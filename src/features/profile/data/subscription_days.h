#pragma once

#include "features/profile/data/model/user_model.h"

#include <QColor>
#include <QDateTime>
#include <QString>

#include <optional>

namespace tavora::profile {

// What the profile card says about the viewer's subscription: the line of text and the colour
// of that text and of the bar under it.
struct SubscriptionStatus {
    bool active = false; // "is_vip" is true
    qint64 days = 0;     // remaining whole days (0 when the end is not a date); only when active
    QString text;
    QColor color;
};

// The subscription box of `user` at the moment `now`. Without a user, or when "is_vip" is not
// true, the box says that there is no active subscription, in grey. Otherwise it gives the
// remaining days, in green: the whole days from `now` to "expire_licence" read as a local date
// and time, truncated toward zero (36 hours give 1; an end in the past gives 0 or less), and 0
// when "expire_licence" is empty or not a date.
SubscriptionStatus subscriptionStatus(const std::optional<UserModel>& user, const QDateTime& now);

} // namespace tavora::profile
