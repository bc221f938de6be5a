#pragma once

#include "core/style/app_colors.h"

#include <QColor>
#include <QString>

namespace tavora::profile {

// The colours of the account pages' status texts.
namespace AccountColors {
inline constexpr QColor success = style::AppColors::green1E;
inline constexpr QColor failure = style::AppColors::red;
inline constexpr QColor pending = style::AppColors::yellow0A;
// Ordinary cell and box text: white at 70 %.
inline constexpr QColor lightWhite = style::AppColors::argb(0xB3FFFFFF);
} // namespace AccountColors

// The colour of a title request's status, by its exact text. The service writes several of
// its statuses with the Arabic letters yeh (U+064A) and alef maksura (U+0649) where Persian
// uses U+06CC; each text is matched character for character, so the same words written with
// other letters are not a known status and show in light white.
QColor getStatusColor(const QString& status);

} // namespace tavora::profile
