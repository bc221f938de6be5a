#pragma once

#include <QString>

namespace tavora::app {

// The tabs of the search page.
enum class SearchEnum { all, movies, series, recentView };

// "SearchEnum.all" and so on.
QString toString(SearchEnum value);
// "همه", "فیلم", "سریال", "تاریخچه".
QString label(SearchEnum value);

} // namespace tavora::app
