#pragma once

#include <QString>

namespace tavora::app {

// The orders of the filter panel. `new_` is the value named "new" (a reserved word here).
enum class OrderEnum { new_, yearnew, yearold, imdb };

// "OrderEnum.new", "OrderEnum.yearnew" and so on.
QString toString(OrderEnum value);
// The label in the filter panel.
QString label(OrderEnum value);
// The value sent as "order": the value's name ("new", "yearnew", "yearold", "imdb").
QString orderValue(OrderEnum value);

} // namespace tavora::app
