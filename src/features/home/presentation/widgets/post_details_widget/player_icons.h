#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace tavora::home {

// The player's control icons, drawn as vector shapes into a square box.
enum class PlayerIcon {
    settings,      // a gear
    videoSettings, // a screen with sliders
    play,
    pause,
    skipNext,
    skipPrevious,
    volumeUp,
    volumeOff,
    fullScreen,
    fullScreenExit,
    arrowForward, // pointing right
    arrowBack,    // pointing left
    check,
};

void paintPlayerIcon(QPainter& painter, PlayerIcon icon, const QRectF& box, const QColor& color);

} // namespace tavora::home
