#pragma once

// The rules of the title details page that do not need widgets.

#include "features/home/data/model/post_details_model.h"
#include "features/profile/data/model/user_model.h"

#include <QString>

#include <optional>

namespace tavora::home {

enum class MainButton {
    none,
    signIn,  // "ورود به حساب"
    buyPlan, // "خرید اشتراک"
    watch,   // "دانلود و تماشا"
};

// Which main button shows, from the token, the title (when fetched) and the signed-in user.
MainButton mainButtonFor(const QString& token, const PostDetailsModel* record,
                         const std::optional<profile::UserModel>& user);
QString mainButtonText(MainButton button);

// The collapsed description: the first 60 characters of a text of 60 or more, else its first
// half; followed by "...".
QString collapsedDescription(const QString& excerpt);

// A comment's date: the local day of `seconds` since 1970 in the Solar Hijri calendar, as
// "DD month  YYYY" in Persian digits.
QString solarHijriDate(qint64 seconds);

// The same text with ASCII digits replaced by Persian ones (U+06F0..U+06F9).
QString persianDigits(const QString& text);

} // namespace tavora::home
