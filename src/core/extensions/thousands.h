#pragma once

#include <QString>
#include <QtGlobal>

namespace tavora::app {

// A number written for people: "," between each group of three digits of the integer part,
// counted from the right; a decimal part after "." is kept as it is. Commas already in the
// integer part are dropped first, so grouped text groups the same again. A leading sign stays.
// Text whose integer part is not all digits is returned unchanged.
//   "1250000" -> "1,250,000", "12.50" -> "12.50", "-1234.5678" -> "-1,234.5678"
QString groupThousands(const QString& number);
QString groupThousands(qint64 number);

} // namespace tavora::app
