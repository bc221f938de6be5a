#pragma once

#include "core/player/mpv_player.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QLabel;

namespace tavora::home {
class PlayerIconButton;
class PlayerSeekBar;

// The player's control layer at the bottom of the video: the seek bar strip (36 high) over a
// bar 56 high holding, from left to right, settings, volume (button and bar), elapsed / total
// time, a gap, previous, back 5 s, play/pause, forward 5 s, next, a gap, quality and full
// screen. Laid out left to right whatever the reading direction. Seek bar, volume, time and
// play/pause act on the player directly; the other buttons call the page's callbacks.
class PlayerControlBar : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> onSettings;
        std::function<void()> onPrevious;
        std::function<void()> onBack5;
        std::function<void()> onForward5;
        std::function<void()> onNext;
        std::function<void()> onQuality;
        std::function<void()> onFullScreen;
    };

    static constexpr int seekStripHeight = 36;
    static constexpr int barHeight = 56;

    PlayerControlBar(player::MpvPlayer* player, Actions actions, QWidget* parent = nullptr);

    // Previous and next show only for a playlist of two entries or more.
    void setPlaylistButtonsShown(bool shown);
    // Settings, back 5 s, forward 5 s and quality belong to the player page; a small video
    // panel hides them and keeps the standard set (seek, play/pause, volume, time, full screen).
    void setPageButtonsShown(bool shown);
    void setFullScreen(bool fullScreen);

    [[nodiscard]] PlayerSeekBar* seekBar() const { return m_seek; }
    [[nodiscard]] PlayerIconButton* settingsButton() const { return m_settings; }
    [[nodiscard]] PlayerIconButton* previousButton() const { return m_previous; }
    [[nodiscard]] PlayerIconButton* back5Button() const { return m_back5; }
    [[nodiscard]] PlayerIconButton* playPauseButton() const { return m_playPause; }
    [[nodiscard]] PlayerIconButton* forward5Button() const { return m_forward5; }
    [[nodiscard]] PlayerIconButton* nextButton() const { return m_next; }
    [[nodiscard]] PlayerIconButton* qualityButton() const { return m_quality; }
    [[nodiscard]] PlayerIconButton* fullScreenButton() const { return m_fullScreen; }
    [[nodiscard]] PlayerIconButton* volumeButton() const { return m_volumeButton; }
    [[nodiscard]] PlayerSeekBar* volumeSlider() const { return m_volume; }
    [[nodiscard]] QLabel* positionLabel() const { return m_time; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refreshTime();
    // In a bar too narrow for everything the volume slider gives way; its button still mutes.
    void fitVolumeSlider();

    QPointer<player::MpvPlayer> m_player;
    PlayerSeekBar* m_seek = nullptr;
    PlayerIconButton* m_settings = nullptr;
    PlayerIconButton* m_volumeButton = nullptr;
    PlayerSeekBar* m_volume = nullptr;
    QHBoxLayout* m_row = nullptr;
    QLabel* m_time = nullptr;
    PlayerIconButton* m_previous = nullptr;
    PlayerIconButton* m_back5 = nullptr;
    PlayerIconButton* m_playPause = nullptr;
    PlayerIconButton* m_forward5 = nullptr;
    PlayerIconButton* m_next = nullptr;
    PlayerIconButton* m_quality = nullptr;
    PlayerIconButton* m_fullScreen = nullptr;
};

} // namespace tavora::home
