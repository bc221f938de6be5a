#pragma once

#include <QString>

namespace tavora::auth {

// `text` with every Persian digit (U+06F0..U+06F9) and Arabic-Indic digit (U+0660..U+0669)
// replaced by the ASCII digit of the same value; everything else unchanged.
QString toAsciiDigits(QString text);

} // namespace tavora::auth
