#pragma once

#include <QColor>

namespace tavora::style {

// The application's colours, in one place. Widgets take their colours from here and never
// spell out a value of their own.
namespace AppColors {

// Builds an opaque or translucent colour from a 0xAARRGGBB value at compile time.
constexpr QColor argb(quint32 value) noexcept
{
    return QColor(int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF), int((value >> 24) & 0xFF));
}

// The palette (the last two hex digits of a name are the colour's blue byte).
inline constexpr QColor yellow0A = argb(0xFFFFC60A); // the accent
inline constexpr QColor black12 = argb(0xFF121212);  // page background
inline constexpr QColor black22 = argb(0xFF1C1C22);
inline constexpr QColor black26 = argb(0xFF262626);
inline constexpr QColor black27 = argb(0xFF222327);
inline constexpr QColor black2D = argb(0xFF27272D);
inline constexpr QColor grey3A = argb(0xFF3A3A3A);
inline constexpr QColor grey53 = argb(0xFF4E4F53);
inline constexpr QColor grey60 = argb(0xFF606060);
inline constexpr QColor grey70 = argb(0xFF707070);
inline constexpr QColor grey71 = argb(0xFF717171);
inline constexpr QColor green1E = argb(0xFF00AB1E);
inline constexpr QColor blueFF = argb(0xFF1993FF);
inline constexpr QColor red00 = argb(0xFFA50000);
inline constexpr QColor red3A = argb(0xFFD0003A);
inline constexpr QColor redFF = argb(0xFFFF0000);

// Standard colours that the shared pieces and their callers use.
inline constexpr QColor white = argb(0xFFFFFFFF);
inline constexpr QColor black = argb(0xFF000000);
inline constexpr QColor transparent = argb(0x00000000);
inline constexpr QColor red = argb(0xFFF44336);
inline constexpr QColor orange = argb(0xFFFF9800);
inline constexpr QColor grey = argb(0xFF9E9E9E);
inline constexpr QColor orangeAccent = argb(0xFFFFAB40);
inline constexpr QColor white12 = argb(0x1FFFFFFF);    // hover/press overlay, dividers
inline constexpr QColor white30 = argb(0x4DFFFFFF);    // translucent square buttons on pictures
inline constexpr QColor white60 = argb(0x99FFFFFF);    // input hints
inline constexpr QColor white70 = argb(0xB3FFFFFF);    // quieter labels (the profile menu)
inline constexpr QColor black80 = argb(0xCC000000);    // the veil behind dialogs
inline constexpr QColor titleBar38 = argb(0xFF383838); // the custom title bar

// `colour` at `alpha` (0-255): the shades laid over pictures, shadows and veils.
inline QColor withAlpha(QColor colour, int alpha)
{
    colour.setAlpha(alpha);
    return colour;
}

} // namespace AppColors

} // namespace tavora::style
