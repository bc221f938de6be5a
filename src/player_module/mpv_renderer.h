#pragma once

#include "core/player/player_module.h"

#include <QImage>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QPoint>
#include <QSize>

#include <atomic>
#include <memory>

class QOffscreenSurface;
class QOpenGLContext;
class QWindow;
struct mpv_handle;
struct mpv_render_context;

namespace tavora::mpv {

// Draws the engine's frames into one native window with its own GL context, on the thread it
// lives on (a render thread of its own when the platform allows GL there): the video first,
// then the overlay pictures it was handed. Everything but the public thread-safe calls below
// runs on that thread.
class MpvRenderer : public QObject {
    Q_OBJECT
public:
    // The GL context and the offscreen surface are made on the GUI thread by the owner, who
    // keeps the offscreen surface (it must also go on the GUI thread); the GL context goes with
    // the renderer, on the renderer's thread.
    MpvRenderer(QWindow* window, std::unique_ptr<QOpenGLContext> gl, QOffscreenSurface* offscreen);
    ~MpvRenderer() override;

    // On the renderer's thread: makes the engine's render context (false if it cannot).
    bool start(mpv_handle* mpv);
    // On the renderer's thread: lets go of the render context, with the GL context current.
    void stop();
    // On the renderer's thread: the current picture alone, in device pixels.
    QImage grabVideo();
    // On the renderer's thread: draws one frame if the window is shown.
    void renderFrame();
    // On the renderer's thread: whether the native window exists to draw into.
    void setWindowUsable(bool usable);

    // Thread-safe: what to draw into, and what lies over the video.
    void setTarget(QSize pixels, qreal devicePixelRatio, bool exposed);
    void setOverlays(QList<player::OverlayPicture> overlays);
    // Thread-safe: asks for a frame on the renderer's thread (at most one waits at a time).
    void scheduleFrame();
    [[nodiscard]] bool hasRenderContext() const { return m_hasRender.load(); }

Q_SIGNALS:
    // A frame was put on the window.
    void frameSwapped();

private:
    bool makeCurrentOnAnySurface();
    void renderVideoInto(unsigned framebuffer, QSize pixels);

    QWindow* m_window;
    std::unique_ptr<QOpenGLContext> m_gl;
    QOffscreenSurface* m_offscreen;
    mpv_render_context* m_render = nullptr;
    std::atomic<bool> m_hasRender{false};
    std::atomic<bool> m_framePending{false};
    bool m_windowUsable = false;

    mutable QMutex m_mutex; // guards the target and the overlays
    QSize m_pixels;
    qreal m_dpr = 1;
    bool m_exposed = false;
    QList<player::OverlayPicture> m_overlays;
};

} // namespace tavora::mpv
