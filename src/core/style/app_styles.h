#pragma once

#include "core/style/app_colors.h"

#include <QFont>
#include <QString>
#include <QStringList>

namespace tavora::style {

// Text styles and sizes shared by every page. A style is a font; its colour is always
// `AppStyles::textColor` (white) unless a widget says otherwise.
//
// Families are logical names: "regular" and "bold" (the interface), "vazir", "iranSans" and
// "dana" (the subtitle choices). `appFont()` names the real fonts behind them, and
// `registerAppFonts()` maps the names themselves onto those fonts too.

namespace AppFamilies {
inline const QString regular = QStringLiteral("regular");
inline const QString bold = QStringLiteral("bold");
inline const QString vazir = QStringLiteral("vazir");
inline const QString iranSans = QStringLiteral("iranSans");
inline const QString dana = QStringLiteral("dana");
} // namespace AppFamilies

namespace AppStyles {
inline constexpr QColor textColor = AppColors::white;
}

// A font of a logical family at a pixel size ("bold" also asks for the bold weight, so the
// bold face of the family behind it is chosen).
QFont appFont(const QString& family, int pixelSize);

QFont regular10Style();
QFont regular12Style();
QFont regular14Style();
QFont regular16Style();
QFont regular20Style();
QFont bold12Style();
QFont bold14Style();
QFont bold16Style();
QFont bold18Style();
QFont bold20Style();
QFont bold24Style();

// Sizes (logical pixels) of the shared pieces.
namespace AppSizes {
inline constexpr int pagePadding = 24;   // default horizontal margin of a page
inline constexpr int buttonRadius = 10;  // button corners, default corner radius
inline constexpr int buttonIconGap = 12; // between a button's text and its icon
inline constexpr int buttonFadeMs = 200; // content <-> loading cross-fade
inline constexpr int loadingRadius = 12; // activity indicator
inline constexpr int inputRadius = 12;   // text input corners
inline constexpr int inputPadding = 16;  // text input inner margins
inline constexpr int inputHeight = 48;   // default text input height
inline constexpr int inputTextSize = 16; // typed text
inline constexpr int inputHintSize = 14; // hint text
inline constexpr qreal inputLetterSpacing = 1.0;
inline constexpr int appBarHeight = 60;
inline constexpr int appBarBackIcon = 30;   // back chevron size
inline constexpr int appBarBackButton = 46; // back button hit area
inline constexpr int appBarBackGap = 10;    // gap after the back button, at the window edge
inline constexpr int snackBarHeight = 45;
inline constexpr int snackBarPadding = 16;
inline constexpr int imageFadeMs = 500; // network image fade-in
inline constexpr int lineHorizontalPadding = 24;
inline constexpr int lineVerticalPadding = 12;
} // namespace AppSizes

// Where the font files were looked for and what was registered (for the start-up log).
struct AppFontsReport {
    QString directory;                // empty when no font folder was found
    QStringList loadedFamilies;       // families of the files loaded from the folder
    bool interfaceFontLoaded = false; // Vazirmatn (behind "regular" and "bold") is available
};

// Loads the bundled font files and maps the logical families onto real ones. The folder is
// $TAVORA_FONTS_DIR, else <executable dir>/../share/tavora/fonts, else the source tree's
// .local/fonts. Call once, after the QApplication exists and before any page is built.
AppFontsReport registerAppFonts();

} // namespace tavora::style
