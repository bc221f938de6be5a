#pragma once

#include <QImage>
#include <QPointer>
#include <QWindow>

#include <functional>
#include <memory>

class MpvPlayer;
class QOffscreenSurface;
class QOpenGLContext;
class QPainter;
struct mpv_render_context;

// The native window the engine draws its frames into, straight to the window's own buffer,
// with whatever lies over the video painted in the same pass. It owns its GL context and
// makes the engine's render context at once, so that a file can be opened before the window
// is first shown. Mouse and keyboard input pass through it to the widgets of the window under
// it.
class MpvSurface : public QWindow {
    Q_OBJECT
public:
    explicit MpvSurface(MpvPlayer* player);
    ~MpvSurface() override;

    // Whether there is a GL context to draw with at all.
    [[nodiscard]] bool canDraw() const;
    // Whether the engine has a render context (it can show video).
    [[nodiscard]] bool isValid() const { return m_render != nullptr; }
    // Paints what lies over the video, after each frame, in device-independent pixels.
    void setOverlayPainter(std::function<void(QPainter&)> paint) { m_paintOverlay = std::move(paint); }
    // The current video picture alone (no overlays) at the window's size in device pixels.
    [[nodiscard]] QImage grabVideo();
    // Lets go of the engine's render context (before the engine is destroyed).
    void freeRenderContext();
    [[nodiscard]] int renderedFrames() const { return m_renderedFrames; }

Q_SIGNALS:
    // A frame was put on the window (with video or not).
    void frameSwapped();
    // The first frame with video after each file was opened.
    void firstFrameRendered();

protected:
    void exposeEvent(QExposeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void createRenderContext();
    void render();
    void renderVideoInto(unsigned framebuffer, QSize pixels);
    bool makeCurrentOnAnySurface();

    QPointer<MpvPlayer> m_player;
    std::unique_ptr<QOpenGLContext> m_gl;
    std::unique_ptr<QOffscreenSurface> m_offscreen;
    mpv_render_context* m_render = nullptr;
    std::function<void(QPainter&)> m_paintOverlay;
    int m_renderedFrames = 0;
    bool m_waitingFirstFrame = true;
    // The video track that played when the render context was freed; the engine drops video
    // then, and it is selected again once a new render context exists.
    QString m_videoTrackToRestore;
};
