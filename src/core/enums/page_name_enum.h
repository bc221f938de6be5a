#pragma once

#include <QString>

// The side menu's destinations; the current one is highlighted.
enum class PageNameEnum { home, movies, series, category, search, bookmarks, downloadManager, profile };

// "PageNameEnum.home" and so on.
QString toString(PageNameEnum value);
