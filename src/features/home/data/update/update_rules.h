#pragma once

// The update notice's rules that need no widgets: whether the service's version answer
// offers a newer program, and how a notice button's colour text is read.

#include <QColor>
#include <QString>

#include <nlohmann/json.hpp>
#include <optional>

namespace tavora::home {

// This program's own version number, fixed when it is built.
inline constexpr qint64 programVersion = 1;

// True when the version answer's "current_version" is a text holding a decimal integer
// greater than `ownVersion`. No answer, an absent or non-text value, or a text that is not a
// decimal integer ("1.5", "2a", "") offers nothing. The answer's other keys play no part.
bool shouldOfferUpdate(const std::optional<nlohmann::ordered_json>& answer, qint64 ownVersion = programVersion);

// The decimal integer a version text holds (an optional sign, then ASCII digits, spaces
// around allowed); nothing for any other text or a value outside 64 bits.
std::optional<qint64> parseVersionNumber(const QString& text);

// A notice button's colour: every "#" removed, "FF" put in front, the result read as a
// hexadecimal number whose lowest 32 bits are the ARGB value, so six digits give an opaque
// colour and eight keep their own alpha. Nothing when the text is absent, empty or not
// hexadecimal.
std::optional<QColor> updateButtonColor(const std::optional<QString>& text);

// What a notice button is drawn in when the service's colours cannot be read: the accent
// yellow behind, and a text colour that stands out from the background actually used.
QColor updateButtonBackground(const std::optional<QString>& text);
QColor updateButtonTextColor(const std::optional<QString>& text, const QColor& background);

} // namespace tavora::home
