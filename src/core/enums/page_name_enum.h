#pragma once

#include <QString>

namespace tavora::app {

// The side menu's destinations; the current one is highlighted.
enum class PageNameEnum { home, movies, series, category, search, bookmarks, downloadManager, profile };

// "PageNameEnum.home" and so on.
QString toString(PageNameEnum value);

} // namespace tavora::app
