/*
 * Draws libmpv's video through OpenGL on the thread this object lives on. Callers on other threads
 * leave the size, scale and overlays behind a mutex and post a request; the queued renderFrame
 * copies them out, draws the video, lays the overlays over it and swaps. Video needs a successful
 * start first; without a render context a frame is plain black. Once stop has run, start can make
 * a new render context on the same GL context.
 */
#include "player_module/mpv_renderer.h"

#include <QMetaObject>
#include <QMutexLocker>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QOpenGLPaintDevice>
#include <QPainter>
#include <QWindow>

#include <mpv/render_gl.h>

using namespace tavora::player;

namespace tavora::mpv {

namespace {

// libmpv looks up its GL functions here. The lookup goes through whichever context is current, so
// start makes one current before it creates the render context; without one the answer is null.
void* getProcAddress(void*, const char* name)
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void*>(context->getProcAddress(name)) : nullptr;
}

} // namespace

MpvRenderer::MpvRenderer(QWindow* window, std::unique_ptr<QOpenGLContext> gl, QOffscreenSurface* offscreen)
    : m_window(window)
    , m_gl(std::move(gl))
    , m_offscreen(offscreen)
{
}

MpvRenderer::~MpvRenderer()
{
    stop();
    if (m_gl)
        m_gl->doneCurrent();
}

bool MpvRenderer::makeCurrentOnAnySurface()
{
    if (!m_gl || !m_gl->isValid())
        return false;
    // The offscreen surface is the way to a current context while the native window does not
    // exist, so the render context can be made and freed without it. After a true result the
    // caller has to release the context.
    if (m_windowUsable && m_gl->makeCurrent(m_window))
        return true;
    return m_offscreen && m_offscreen->isValid() && m_gl->makeCurrent(m_offscreen);
}

bool MpvRenderer::start(mpv_handle* mpv)
{
    // A second call keeps the existing render context and returns true; a null handle or no usable
    // surface gives false.
    if (!mpv || m_render || !makeCurrentOnAnySurface())
        return m_render != nullptr;
    mpv_opengl_init_params glInit{&getProcAddress, nullptr};
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_OPENGL)},
        {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &glInit},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    if (mpv_render_context_create(&m_render, mpv, params) < 0) {
        qWarning("mpv: the render context could not be created");
        m_render = nullptr;
        m_gl->doneCurrent();
        return false;
    }
    // Called on libmpv's threads.
    mpv_render_context_set_update_callback(
        m_render, [](void* self) { static_cast<MpvRenderer*>(self)->scheduleFrame(); }, this);
    // Other threads read this atomic through hasRenderContext, because m_render itself is touched
    // on the renderer's thread without a lock.
    m_hasRender = true;
    m_gl->doneCurrent();
    return true;
}

void MpvRenderer::stop()
{
    if (!m_render)
        return;
    const bool current = makeCurrentOnAnySurface();
    // The callback goes first, so that libmpv does not ask a dying render context for frames. Both
    // calls run even if no surface could be made current.
    mpv_render_context_set_update_callback(m_render, nullptr, nullptr);
    mpv_render_context_free(m_render);
    m_render = nullptr;
    m_hasRender = false;
    if (current)
        m_gl->doneCurrent();
}

void MpvRenderer::setWindowUsable(bool usable)
{
    // renderFrame leaves the context current on the window, so it has to be released here before
    // the native surface goes.
    if (!usable && m_gl && QOpenGLContext::currentContext() == m_gl.get())
        m_gl->doneCurrent();
    m_windowUsable = usable;
    if (usable)
        scheduleFrame();
}

void MpvRenderer::setTarget(QSize pixels, qreal devicePixelRatio, bool exposed)
{
    {
        const QMutexLocker lock(&m_mutex);
        m_pixels = pixels;
        m_dpr = devicePixelRatio;
        m_exposed = exposed;
    }
    scheduleFrame();
}

void MpvRenderer::setOverlays(QList<OverlayPicture> overlays)
{
    {
        const QMutexLocker lock(&m_mutex);
        m_overlays = std::move(overlays);
    }
    scheduleFrame();
}

void MpvRenderer::scheduleFrame()
{
    // exchange returns the old value: of five requests made before the frame runs, the first sees
    // false and posts, the other four see true and return.
    if (m_framePending.exchange(true))
        return;
    QMetaObject::invokeMethod(this, &MpvRenderer::renderFrame, Qt::QueuedConnection);
}

void MpvRenderer::renderVideoInto(unsigned framebuffer, QSize pixels)
{
    // GL's rows go bottom up, for the window and for a framebuffer object read back by Qt.
    mpv_opengl_fbo fbo{int(framebuffer), pixels.width(), pixels.height(), 0};
    int flipY = 1;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
        {MPV_RENDER_PARAM_FLIP_Y, &flipY},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    mpv_render_context_render(m_render, params);
}

void MpvRenderer::renderFrame()
{
    // Cleared before the state is read, so a change that arrives during the drawing posts another
    // frame instead of being lost.
    m_framePending = false;
    QSize pixels;
    qreal dpr = 1;
    bool exposed = false;
    QList<OverlayPicture> overlays;
    {
        const QMutexLocker lock(&m_mutex);
        pixels = m_pixels;
        dpr = m_dpr;
        exposed = m_exposed;
        overlays = m_overlays;
    }
    // A skipped frame is not retried here; setTarget and setWindowUsable(true) ask for the next
    // one.
    if (!exposed || pixels.isEmpty() || !m_windowUsable || !m_gl || !m_gl->makeCurrent(m_window))
        return;
    if (m_render) {
        renderVideoInto(m_gl->defaultFramebufferObject(), pixels);
    } else {
        QOpenGLFunctions* gl = m_gl->functions();
        gl->glClearColor(0, 0, 0, 1);
        gl->glClear(GL_COLOR_BUFFER_BIT);
    }
    if (!overlays.isEmpty()) {
        // The device is sized in device pixels while the painter works in logical ones: at a ratio
        // of 2, a picture at (10, 20) starts at pixel (20, 40). The painter ends with this block,
        // before the swap.
        QOpenGLPaintDevice device(pixels);
        device.setDevicePixelRatio(dpr);
        QPainter painter(&device);
        for (const OverlayPicture& overlay : overlays)
            painter.drawImage(overlay.at, overlay.image);
    }
    m_gl->swapBuffers(m_window);
    if (m_render)
        mpv_render_context_report_swap(m_render);
    Q_EMIT frameSwapped();
}

QImage MpvRenderer::grabVideo()
{
    QSize pixels;
    {
        const QMutexLocker lock(&m_mutex);
        pixels = m_pixels;
    }
    if (!m_render || pixels.isEmpty() || !makeCurrentOnAnySurface())
        return {};
    QOpenGLFramebufferObject target(pixels);
    renderVideoInto(target.handle(), pixels);
    QImage image = target.toImage();
    m_gl->doneCurrent();
    return image;
}

} // namespace tavora::mpv
