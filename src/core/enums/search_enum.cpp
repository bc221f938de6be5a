/*
 * Turns a search tab into either its fixed identifier or its Persian label, through two separate
 * switches that must both gain a case when a tab is added.
 */
#include "core/enums/search_enum.h"

namespace tavora::app {

QString toString(SearchEnum value)
{
    switch (value) {
    case SearchEnum::all:
        return QStringLiteral("SearchEnum.all");
    case SearchEnum::movies:
        return QStringLiteral("SearchEnum.movies");
    case SearchEnum::series:
        return QStringLiteral("SearchEnum.series");
    case SearchEnum::recentView:
        return QStringLiteral("SearchEnum.recentView");
    }
    // A value that matches no enumerator, possible only through a cast, ends here as a null
    // string.
    return {};
}

QString label(SearchEnum value)
{
    switch (value) {
    case SearchEnum::all:
        return QStringLiteral("همه");
    case SearchEnum::movies:
        return QStringLiteral("فیلم");
    case SearchEnum::series:
        return QStringLiteral("سریال");
    case SearchEnum::recentView:
        return QStringLiteral("تاریخچه");
    }
    return {};
}

} // namespace tavora::app
