#pragma once

#include "core/player/player_module.h"
#include "core/player/screen_wake_lock.h"
#include "ui/subtitle_overlay.h"

#include <QHash>
#include <QImage>
#include <QPointer>
#include <QSet>
#include <QWidget>

namespace tavora::player {
class MpvPlayer;
}

namespace tavora::shell {

// Shows the video of one MpvPlayer: fitted inside the widget without cropping, on black, with
// bilinear scaling. The engine draws into a native window of the video back end (made as soon
// as the player's engine has started; black until then) in one pass; the widgets
// that lie over the video (this view's children, and the widgets of its window stacked above
// it that overlap it) are painted into the same frame, while they keep receiving input as
// ordinary widgets. Draws the subtitles itself from the engine's "sub-text" (mpv's own subtitle
// drawing is off) in the style it is given. While the video plays the display is kept awake;
// when the window is minimised playback pauses and stays paused on return.
class MpvView : public QWidget {
    Q_OBJECT
public:
    explicit MpvView(player::MpvPlayer* player, QWidget* parent = nullptr);
    ~MpvView() override;

    [[nodiscard]] player::MpvPlayer* player() const { return m_player; }
    // Whether the engine can show video here (it has a render context).
    [[nodiscard]] bool isValid() const;
    [[nodiscard]] SubtitleOverlay* subtitleOverlay() const { return m_subtitles; }
    void setSubtitleStyle(const SubtitleStyle& style);
    // The current picture alone, without what lies over it, in device pixels.
    [[nodiscard]] QImage grabVideo();
    // Frames drawn with video since the view was made (for tests and the benchmark).
    [[nodiscard]] int renderedFrames() const;
    [[nodiscard]] bool isWakeLockHeld() const { return m_wakeLock.isHeld(); }

Q_SIGNALS:
    // The first frame with video after each file was opened.
    void firstFrameRendered();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Makes the video window once the player's engine exists.
    void attachSurface();
    void updateWakeLock();
    void scheduleOverlays();
    void refreshOverlays();
    [[nodiscard]] QList<QWidget*> overlays() const;
    // The widget over the video that holds `widget` (or is it), if any.
    [[nodiscard]] const QWidget* overlayHolding(const QWidget* widget) const;
    // This view's rectangle in the coordinates of one of its ancestors.
    [[nodiscard]] QRect areaIn(const QWidget* ancestor) const;

    QPointer<player::MpvPlayer> m_player;
    player::PlayerSurface* m_surface = nullptr; // its window belongs to m_container
    QWidget* m_container = nullptr;
    SubtitleOverlay* m_subtitles = nullptr;
    player::ScreenWakeLock m_wakeLock;
    bool m_paintingOverlays = false;
    bool m_overlaysScheduled = false;
    // The last picture of each widget over the video and the part of it kept, in its own
    // coordinates; a widget is drawn again once it changed.
    struct OverlayCache {
        QImage image;
        QRect area;
    };
    [[nodiscard]] OverlayCache pictureOf(QWidget* widget, qreal dpr) const;
    QHash<const QWidget*, OverlayCache> m_pictures;
    QSet<const QWidget*> m_changedOverlays;
    qreal m_picturesDpr = 0;
};

} // namespace tavora::shell
