#pragma once

#include "core/player/screen_wake_lock.h"
#include "ui/subtitle_overlay.h"

#include <QOpenGLWidget>
#include <QPointer>

#include "core/player/mpv_player.h"
struct mpv_render_context;

// Shows the video of one MpvPlayer through libmpv's render API: fitted inside the widget
// without cropping, on black, with bilinear scaling. Draws the subtitles itself from the
// engine's "sub-text" (mpv's own subtitle drawing is off) in the style it is given. While the
// video plays the display is kept awake; when the window is minimised playback pauses and
// stays paused on return.
class MpvView : public QOpenGLWidget {
    Q_OBJECT
public:
    explicit MpvView(MpvPlayer* player, QWidget* parent = nullptr);
    ~MpvView() override;

    [[nodiscard]] MpvPlayer* player() const { return m_player; }
    [[nodiscard]] SubtitleOverlay* subtitleOverlay() const { return m_subtitles; }
    void setSubtitleStyle(const SubtitleStyle& style);
    // Whether the engine's subtitle text is drawn at all (small previews turn it off).
    void setSubtitlesShown(bool shown);
    // Frames drawn with video since the view was made (for tests and the benchmark).
    [[nodiscard]] int renderedFrames() const { return m_renderedFrames; }
    [[nodiscard]] bool isWakeLockHeld() const { return m_wakeLock.isHeld(); }

Q_SIGNALS:
    // The first frame with video after each file was opened.
    void firstFrameRendered();

protected:
    void initializeGL() override;
    void paintGL() override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void freeRenderContext();
    void updateWakeLock();
    void watchWindow();

    QPointer<MpvPlayer> m_player;
    mpv_render_context* m_render = nullptr;
    SubtitleOverlay* m_subtitles = nullptr;
    ScreenWakeLock m_wakeLock;
    QPointer<QWidget> m_watchedWindow;
    int m_renderedFrames = 0;
    bool m_waitingFirstFrame = true;
};
