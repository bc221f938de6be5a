#pragma once

#include <QString>

namespace tavora::app {

// The subtitle fonts of the player; a value's name is the font family the text is drawn in.
enum class SubtitleFontEnum { iranSans, vazir, dana };

// "SubtitleFontEnum.iranSans" and so on.
QString toString(SubtitleFontEnum value);
// "ایرانسنس", "وزیر متن", "دانا".
QString label(SubtitleFontEnum value);
// The font family: "iranSans", "vazir" or "dana".
QString fontFamily(SubtitleFontEnum value);

} // namespace tavora::app
