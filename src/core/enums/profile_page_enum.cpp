/*
 * Gives each profile menu entry two texts: a fixed identifier made of the type name and the
 * enumerator, and the Persian label for the menu. The two functions are independent switches over
 * the same values and share no state. Neither has a default case, so a compiler that warns about
 * unhandled enumerators can point out a new entry that was added to only one of them.
 */
#include "core/enums/profile_page_enum.h"

namespace tavora::app {

QString toString(ProfilePageEnum value)
{
    switch (value) {
    case ProfilePageEnum::myInfom:
        return QStringLiteral("ProfilePageEnum.myInfom");
    case ProfilePageEnum::downloadManager:
        return QStringLiteral("ProfilePageEnum.downloadManager");
    case ProfilePageEnum::transactions:
        return QStringLiteral("ProfilePageEnum.transactions");
    case ProfilePageEnum::support:
        return QStringLiteral("ProfilePageEnum.support");
    case ProfilePageEnum::movieRequest:
        return QStringLiteral("ProfilePageEnum.movieRequest");
    case ProfilePageEnum::changePassword:
        return QStringLiteral("ProfilePageEnum.changePassword");
    case ProfilePageEnum::exit:
        return QStringLiteral("ProfilePageEnum.exit");
    }
    // Reached only by a value outside the listed enumerators, such as one cast from an unknown
    // integer; the caller then gets a null string.
    return {};
}

QString label(ProfilePageEnum value)
{
    switch (value) {
    case ProfilePageEnum::myInfom:
        return QStringLiteral("اطلاعات من");
    case ProfilePageEnum::downloadManager:
        return QStringLiteral("دانلود منیجر");
    case ProfilePageEnum::transactions:
        return QStringLiteral("تراکنش های من");
    case ProfilePageEnum::support:
        return QStringLiteral("پشتیبانی");
    case ProfilePageEnum::movieRequest:
        return QStringLiteral("درخواست فیلم");
    case ProfilePageEnum::changePassword:
        return QStringLiteral("تغییر رمز عبور");
    case ProfilePageEnum::exit:
        return QStringLiteral("خروج از حساب");
    }
    return {};
}

} // namespace tavora::app
