/*
 * Gives each menu destination its qualified name through a plain switch, with no state and no
 * lookup table.
 */
#include "core/enums/page_name_enum.h"

namespace tavora::app {

QString toString(PageNameEnum value)
{
    // There is no default case, so compilers that check enum switches can warn when a new
    // destination is not handled here.
    switch (value) {
    case PageNameEnum::home:
        return QStringLiteral("PageNameEnum.home");
    case PageNameEnum::movies:
        return QStringLiteral("PageNameEnum.movies");
    case PageNameEnum::series:
        return QStringLiteral("PageNameEnum.series");
    case PageNameEnum::category:
        return QStringLiteral("PageNameEnum.category");
    case PageNameEnum::search:
        return QStringLiteral("PageNameEnum.search");
    case PageNameEnum::bookmarks:
        return QStringLiteral("PageNameEnum.bookmarks");
    case PageNameEnum::downloadManager:
        return QStringLiteral("PageNameEnum.downloadManager");
    case PageNameEnum::profile:
        return QStringLiteral("PageNameEnum.profile");
    }
    // Only a number cast to the enum without a matching case gets here, and yields a null string.
    return {};
}

} // namespace tavora::app
