/*
 * Supplies the family name, identifier and label of each subtitle font, with the family name as
 * the base from which the identifier is built.
 */
#include "core/enums/subtitle_font_enum.h"

namespace tavora::app {

QString fontFamily(SubtitleFontEnum value)
{
    switch (value) {
    case SubtitleFontEnum::iranSans:
        return QStringLiteral("iranSans");
    case SubtitleFontEnum::vazir:
        return QStringLiteral("vazir");
    case SubtitleFontEnum::dana:
        return QStringLiteral("dana");
    }
    return {};
}

QString toString(SubtitleFontEnum value)
{
    // For vazir this joins the prefix and "vazir" into "SubtitleFontEnum.vazir", so renaming a
    // family in fontFamily also changes the identifier.
    return QStringLiteral("SubtitleFontEnum.") + fontFamily(value);
}

QString label(SubtitleFontEnum value)
{
    switch (value) {
    case SubtitleFontEnum::iranSans:
        return QStringLiteral("ایرانسنس");
    case SubtitleFontEnum::vazir:
        return QStringLiteral("وزیر متن");
    case SubtitleFontEnum::dana:
        return QStringLiteral("دانا");
    }
    return {};
}

} // namespace tavora::app
