#pragma once

#include <QColor>
#include <QString>

#include <optional>

namespace tavora::app {

// Turns a colour text sent by the service ("#1A2B3C", "801A2B3C") into a colour.
// Every "#" is removed; six hex digits are taken as an opaque RGB colour, eight as ARGB.
// Any other length, or a text that is not hexadecimal, gives no colour.
std::optional<QColor> toColor(const QString& text);

} // namespace tavora::app
