/*
 * Puts a native window on the GUI thread in front of a renderer that may run on a thread of its
 * own. Size and overlay changes only leave new state with the renderer and ask for a frame, while
 * work that must be finished before the caller goes on passes through onRenderer, which blocks.
 * Each drawn frame comes back as a queued frameSwapped, where frames are counted and the
 * first-frame callback is run.
 */
#include "player_module/mpv_surface.h"

#include "player_module/mpv_engine.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMetaObject>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QPlatformSurfaceEvent>

using namespace tavora::player;

namespace tavora::mpv {

namespace {

QSurfaceFormat surfaceFormat()
{
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    // The engine needs neither; the overlays are pictures laid on as they are.
    format.setDepthBufferSize(0);
    format.setStencilBufferSize(0);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    return format;
}

} // namespace

MpvSurface::MpvSurface(MpvEngine* engine, std::function<void()> firstFrame)
    : m_engine(engine)
    , m_firstFrame(std::move(firstFrame))
{
    setSurfaceType(QSurface::OpenGLSurface);
    setFormat(surfaceFormat());
    // Input goes to the widgets under the video (the page's stage), which decide what it means.
    setFlag(Qt::WindowTransparentForInput);

    auto gl = std::make_unique<QOpenGLContext>();
    gl->setFormat(format());
    if (!gl->create()) {
        qWarning("mpv: no GL context for the video");
        // m_renderer stays null from here on, which is why the other methods test it before use.
        return;
    }
    m_offscreen = std::make_unique<QOffscreenSurface>();
    m_offscreen->setFormat(gl->format());
    m_offscreen->create();
    const bool threaded = QOpenGLContext::supportsThreadedOpenGL();
    // The context has to change threads while it is current nowhere and before the renderer first
    // uses it, since Qt lets a context be made current only on the thread it belongs to.
    if (threaded)
        gl->moveToThread(&m_thread);
    m_renderer = new MpvRenderer(this, std::move(gl), m_offscreen.get());
    connect(m_renderer, &MpvRenderer::frameSwapped, this, &MpvSurface::onFrameSwapped, Qt::QueuedConnection);
    if (threaded) {
        m_thread.setObjectName(QStringLiteral("mpv render"));
        // The renderer has no QObject parent, as moveToThread refuses an object with one; the
        // destructor therefore deletes it by hand.
        m_renderer->moveToThread(&m_thread);
        m_thread.start();
    }

    if (m_engine && m_engine->handle()) {
        mpv_handle* mpv = m_engine->handle();
        // This waits, so isValid already gives the final answer when the constructor returns.
        onRenderer([this, mpv] { m_renderer->start(mpv); });
        connect(m_engine, &MpvEngine::destroying, this, &MpvSurface::freeRenderContext);
        connect(m_engine, &MpvEngine::fileLoaded, this, [this] { m_waitingFirstFrame = true; });
    }
}

MpvSurface::~MpvSurface()
{
    freeRenderContext();
    if (m_renderer) {
        // The GL context goes on the thread it was last current on.
        MpvRenderer* renderer = std::exchange(m_renderer, nullptr);
        if (m_thread.isRunning()) {
            // The deletion needs the thread's event loop, so quit comes after it. The offscreen
            // surface is a member and outlives the renderer, which may still use it while
            // stopping.
            QMetaObject::invokeMethod(
                renderer, [renderer] { delete renderer; }, Qt::BlockingQueuedConnection);
            m_thread.quit();
            m_thread.wait();
        } else {
            delete renderer;
        }
    }
}

void MpvSurface::onRenderer(const std::function<void()>& work)
{
    // A blocking queued call to the caller's own thread would deadlock, so without a render thread
    // the work runs directly. Because the call waits, the work may capture the caller's locals by
    // reference.
    if (m_thread.isRunning())
        QMetaObject::invokeMethod(m_renderer, work, Qt::BlockingQueuedConnection);
    else
        work();
}

void MpvSurface::freeRenderContext()
{
    // After the first call isValid is false, so the engine's signal and the destructor can both
    // come here.
    if (isValid())
        onRenderer([this] { m_renderer->stop(); });
}

void MpvSurface::setOverlays(QList<OverlayPicture> overlays)
{
    if (m_renderer)
        m_renderer->setOverlays(std::move(overlays));
}

QImage MpvSurface::grabVideo()
{
    QImage image;
    if (isValid())
        onRenderer([this, &image] { image = m_renderer->grabVideo(); });
    return image;
}

void MpvSurface::updateTarget()
{
    if (!m_renderer)
        return;
    const qreal dpr = devicePixelRatio();
    // Logical size times the ratio gives device pixels: 1280x720 at 1.5 becomes 1920x1080.
    m_renderer->setTarget((QSizeF(size()) * dpr).toSize(), dpr, isExposed());
}

bool MpvSurface::event(QEvent* event)
{
    if (event->type() == QEvent::PlatformSurface && m_renderer) {
        // The native window goes (or comes back) on this thread: the renderer lets go of it
        // first, after any frame it is drawing.
        const bool created = static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
                             QPlatformSurfaceEvent::SurfaceCreated;
        onRenderer([this, created] { m_renderer->setWindowUsable(created); });
    }
    return QWindow::event(event);
}

void MpvSurface::exposeEvent(QExposeEvent*)
{
    updateTarget();
}

void MpvSurface::resizeEvent(QResizeEvent*)
{
    updateTarget();
}

void MpvSurface::onFrameSwapped()
{
    // Frames drawn while the engine has no duration are neither counted nor taken for the first
    // frame of a file.
    if (m_engine && m_engine->duration() > 0) {
        ++m_renderedFrames;
        if (m_waitingFirstFrame) {
            // Cleared before the callback, so that a file loaded from inside it can set the flag
            // again.
            m_waitingFirstFrame = false;
            if (m_firstFrame)
                m_firstFrame();
        }
    }
}

} // namespace tavora::mpv
