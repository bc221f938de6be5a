/*
 * Works out the text, colour and day count of the subscription box from the user and a given
 * moment.
 */
#include "features/profile/data/subscription_days.h"

#include "core/style/app_colors.h"

using namespace tavora::style;

namespace tavora::profile {

SubscriptionStatus subscriptionStatus(const std::optional<UserModel>& user, const QDateTime& now)
{
    SubscriptionStatus status;
    // An absent user or an absent flag counts as not active, so `user` is known to be set where it
    // is dereferenced below.
    status.active = user && user->is_vip == true;
    if (!status.active) {
        status.text = QStringLiteral("شما اشتراک فعالی ندارید");
        status.color = AppColors::grey;
        return status;
    }
    status.days = user->remainingDays(now);
    status.text = QStringLiteral("اشتراک باقیمانده شما ") + QString::number(status.days) + QStringLiteral(" روز");
    status.color = AppColors::green1E;
    return status;
}

} // namespace tavora::profile
