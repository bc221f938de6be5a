#include "core/extensions/color_extention.h"

namespace tavora::app {

std::optional<QColor> toColor(const QString& text)
{
    QString hex = text;
    hex.remove(QLatin1Char('#'));
    if (hex.size() == 6)
        hex.prepend(QLatin1String("FF"));
    if (hex.size() != 8)
        return std::nullopt;
    // toUInt accepts a leading sign or "0x" and surrounding spaces; a colour text has none.
    for (const QChar c : hex) {
        const char16_t u = c.unicode();
        const bool isHex = (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
        if (!isHex)
            return std::nullopt;
    }
    bool ok = false;
    const uint value = hex.toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    return QColor::fromRgba(value);
}

} // namespace tavora::app
