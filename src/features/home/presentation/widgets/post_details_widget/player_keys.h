#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

namespace tavora::home {

// What a key does in the player. The keys are the ones users of desktop players know.
enum class PlayerKeyAction {
    togglePause,  // Space, K
    back10,       // Left
    forward10,    // Right
    volumeUp,     // Up
    volumeDown,   // Down
    toggleMute,   // M
    fullScreen,   // F
    nextSubtitle, // S
    nextAudio,    // A
    nextEpisode,  // N
    leave,        // Escape: the help, an open panel, then full screen
    toggleHelp,   // ?
};

// The action of `key` pressed with `modifiers`; none for a key the player leaves alone
// (with Ctrl, Alt or Meta held every key belongs to the rest of the program).
std::optional<PlayerKeyAction> playerKeyAction(int key, Qt::KeyboardModifiers modifiers);

// How far the arrow keys seek and change the volume.
inline constexpr double playerSeekStep = 10.0;
inline constexpr double playerVolumeStep = 5.0;

// One line of the help overlay: the key names and what they do, in Persian.
struct PlayerKeyHelpRow {
    QString keys;
    QString action;
};
const QList<PlayerKeyHelpRow>& playerKeyHelp();

// The small overlay that "?" opens over the video: the key table, right to left.
class PlayerKeyHelpOverlay : public QWidget {
    Q_OBJECT
public:
    explicit PlayerKeyHelpOverlay(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tavora::home
