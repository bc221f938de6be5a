#pragma once

#include "player_module/mpv_renderer.h"

#include <QImage>
#include <QPointer>
#include <QThread>
#include <QWindow>

#include <functional>
#include <memory>

class QOffscreenSurface;

namespace tavora::mpv {

class MpvEngine;

// The native window the engine draws its frames into, straight to the window's own buffer,
// with the pictures of what lies over the video laid on in the same pass. The drawing happens
// on a render thread of its own where the platform allows GL there, so that a slow frame
// (software GL) never holds up the user interface. The engine's render context exists from the
// start, so that a file can be opened before the window is first shown. Mouse and keyboard
// input pass through the window to the widgets under it.
class MpvSurface : public QWindow, public player::PlayerSurface {
    Q_OBJECT
public:
    // `firstFrame` runs at the first frame with video after each file was opened.
    MpvSurface(MpvEngine* engine, std::function<void()> firstFrame);
    ~MpvSurface() override;

    [[nodiscard]] QWindow* window() override { return this; }
    // Whether there is a GL context to draw with at all.
    [[nodiscard]] bool canDraw() const override { return m_renderer != nullptr; }
    // Whether the engine has a render context (it can show video).
    [[nodiscard]] bool isValid() const override { return m_renderer && m_renderer->hasRenderContext(); }
    // What lies over the video, laid on every frame until replaced.
    void setOverlays(QList<player::OverlayPicture> overlays) override;
    // The current video picture alone (no overlays) at the window's size in device pixels.
    [[nodiscard]] QImage grabVideo() override;
    // Lets go of the engine's render context (before the engine is destroyed).
    void freeRenderContext() override;
    [[nodiscard]] int renderedFrames() const override { return m_renderedFrames; }

protected:
    bool event(QEvent* event) override;
    void exposeEvent(QExposeEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Runs `work` on the renderer's thread and waits for it.
    void onRenderer(const std::function<void()>& work);
    void updateTarget();
    void onFrameSwapped();

    QPointer<MpvEngine> m_engine;
    std::function<void()> m_firstFrame;
    std::unique_ptr<QOffscreenSurface> m_offscreen;
    QThread m_thread;
    MpvRenderer* m_renderer = nullptr; // lives on m_thread (or on ours without threaded GL)
    int m_renderedFrames = 0;
    bool m_waitingFirstFrame = true;
};

} // namespace tavora::mpv
