#pragma once

#include <QString>

namespace tavora::app {

// The entries of the profile page's menu.
enum class ProfilePageEnum { myInfom, downloadManager, transactions, support, movieRequest, changePassword, exit };

// "ProfilePageEnum.myInfom" and so on.
QString toString(ProfilePageEnum value);
// The entry's label in the menu.
QString label(ProfilePageEnum value);

} // namespace tavora::app
