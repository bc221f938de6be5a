/*
 * Draws libmpv's video and a painted overlay into a native window, with the GL work on the
 * window's own thread. libmpv's update callback posts requestUpdate, which returns as an
 * UpdateRequest event and runs render: video or black, then overlay, swap and signals. The render
 * context can be freed and made again while the player lives, and the selected video track is
 * carried across. Both steps need the GL context current, on the window or on the offscreen
 * surface.
 */
#include "ui/mpv_surface.h"

#include "core/player/mpv_player.h"
#include "core/player/mpv_properties.h"

#include <QEvent>
#include <QMetaObject>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QOpenGLPaintDevice>
#include <QPainter>

#include <mpv/render_gl.h>

namespace {

// Works only while a GL context is current, which createRenderContext sees to before libmpv asks
// for its functions.
void* getProcAddress(void*, const char* name)
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void*>(context->getProcAddress(name)) : nullptr;
}

QSurfaceFormat surfaceFormat()
{
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    // The engine needs neither; the painter of the overlays needs a stencil for its paths.
    format.setDepthBufferSize(0);
    format.setStencilBufferSize(8);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    return format;
}

} // namespace

MpvSurface::MpvSurface(MpvPlayer* player)
    : m_player(player)
{
    setSurfaceType(QSurface::OpenGLSurface);
    setFormat(surfaceFormat());
    // Input goes to the widgets under the video (the page's stage), which decide what it means.
    setFlag(Qt::WindowTransparentForInput);

    m_gl = std::make_unique<QOpenGLContext>();
    m_gl->setFormat(format());
    // On failure m_gl is still set but not valid, so later checks ask isValid as well as testing
    // the pointer.
    if (!m_gl->create()) {
        qWarning("mpv: no GL context for the video");
        return;
    }
    // The offscreen surface has to exist before createRenderContext, because the window has no
    // native handle yet at this point.
    m_offscreen = std::make_unique<QOffscreenSurface>();
    m_offscreen->setFormat(m_gl->format());
    m_offscreen->create();
    createRenderContext();

    if (m_player) {
        connect(m_player, &MpvPlayer::destroying, this, &MpvSurface::freeRenderContext);
        connect(m_player, &MpvPlayer::fileLoaded, this, [this] { m_waitingFirstFrame = true; });
    }
}

MpvSurface::~MpvSurface()
{
    // Done in the body, while the GL context and the offscreen surface, both members, still exist.
    freeRenderContext();
}

bool MpvSurface::canDraw() const
{
    return m_gl && m_gl->isValid();
}

bool MpvSurface::makeCurrentOnAnySurface()
{
    if (!m_gl || !m_gl->isValid())
        return false;
    // handle() is null until the native window has been created, and making the context current on
    // the window needs it.
    if (handle() && m_gl->makeCurrent(this))
        return true;
    return m_offscreen && m_offscreen->isValid() && m_gl->makeCurrent(m_offscreen.get());
}

void MpvSurface::createRenderContext()
{
    // Does nothing when a render context already exists, so a repeated call is harmless to it.
    if (!m_player || !m_player->handle() || m_render || !makeCurrentOnAnySurface())
        return;
    mpv_opengl_init_params glInit{&getProcAddress, nullptr};
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_OPENGL)},
        {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &glInit},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    if (mpv_render_context_create(&m_render, m_player->handle(), params) < 0) {
        qWarning("mpv: the render context could not be created");
        // With m_render null, render goes on working and clears the window to black.
        m_render = nullptr;
        m_gl->doneCurrent();
        return;
    }
    // Called on libmpv's threads: only ask for a frame on ours.
    mpv_render_context_set_update_callback(
        m_render,
        [](void* self) {
            // The call is queued because libmpv does not allow its API to be used from inside this
            // callback. Qt merges requests made before the next UpdateRequest, so a burst of them
            // costs one frame.
            QMetaObject::invokeMethod(static_cast<MpvSurface*>(self), &QWindow::requestUpdate,
                                      Qt::QueuedConnection);
        },
        this);
    m_gl->doneCurrent();
    // Empty on the first creation, and when no track was selected at the time of freeing. Clearing
    // it afterwards keeps an old choice from being applied again later.
    if (!m_videoTrackToRestore.isEmpty()) {
        m_player->setProperty(QString::fromLatin1(MpvNames::vid), m_videoTrackToRestore);
        m_videoTrackToRestore.clear();
    }
}

void MpvSurface::freeRenderContext()
{
    if (!m_render)
        return;
    // Freeing the render context makes the engine drop the video track: note it, so that a
    // new render context picks the picture up again.
    if (m_player && m_player->handle()) {
        // Read before the free, which would change the answer. With track "1" playing, "1" is
        // noted here and set again by the next createRenderContext; "no" means no track is
        // selected, so it is not noted.
        const QString vid = m_player->propertyString(QString::fromLatin1(MpvNames::vid));
        if (!vid.isEmpty() && vid != QLatin1String("no"))
            m_videoTrackToRestore = vid;
    }
    // The render context is freed with its GL context current, before the engine goes.
    const bool current = makeCurrentOnAnySurface();
    // The callback holds a bare pointer to this window, so it is taken away before the render
    // context is freed.
    mpv_render_context_set_update_callback(m_render, nullptr, nullptr);
    mpv_render_context_free(m_render);
    m_render = nullptr;
    if (current)
        m_gl->doneCurrent();
}

void MpvSurface::exposeEvent(QExposeEvent*)
{
    // Expose events also arrive when the window becomes hidden, and then there is nothing to draw.
    if (isExposed())
        render();
}

bool MpvSurface::event(QEvent* event)
{
    if (event->type() == QEvent::UpdateRequest) {
        render();
        return true;
    }
    return QWindow::event(event);
}

void MpvSurface::renderVideoInto(unsigned framebuffer, QSize pixels)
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

void MpvSurface::render()
{
    if (!isExposed() || !m_gl || !m_gl->makeCurrent(this))
        return;
    const qreal dpr = devicePixelRatio();
    // toSize rounds to whole pixels: 800x450 at a ratio of 1.25 is 1000x562.5 and becomes
    // 1000x563.
    const QSize pixels = (QSizeF(size()) * dpr).toSize();
    bool withVideo = false;
    if (m_render) {
        renderVideoInto(m_gl->defaultFramebufferObject(), pixels);
        // A duration above zero stands for a loaded file. Without one the frame is still drawn and
        // swapped, but it is not counted and does not end the wait for the first frame.
        withVideo = m_player && m_player->duration() > 0;
    } else {
        QOpenGLFunctions* gl = m_gl->functions();
        gl->glClearColor(0, 0, 0, 1);
        gl->glClear(GL_COLOR_BUFFER_BIT);
    }
    if (m_paintOverlay) {
        // The overlay is painted in logical coordinates, which the device's ratio scales to
        // pixels. The painter ends with this block, so its drawing is complete before the swap.
        QOpenGLPaintDevice device(pixels);
        device.setDevicePixelRatio(dpr);
        QPainter painter(&device);
        m_paintOverlay(painter);
    }
    m_gl->swapBuffers(this);
    // Tells libmpv when the frame was shown, which it can use for its timing.
    if (m_render)
        mpv_render_context_report_swap(m_render);
    Q_EMIT frameSwapped();
    if (withVideo) {
        ++m_renderedFrames;
        if (m_waitingFirstFrame) {
            // Cleared before the signal, so that a slot that loads another file can set it again.
            m_waitingFirstFrame = false;
            Q_EMIT firstFrameRendered();
        }
    }
}

QImage MpvSurface::grabVideo()
{
    const QSize pixels = (QSizeF(size()) * devicePixelRatio()).toSize();
    // The picture is drawn into a framebuffer object, so the window need not be exposed. An empty
    // image comes back without a render context, a size or a surface to make current.
    if (!m_render || pixels.isEmpty() || !makeCurrentOnAnySurface())
        return {};
    QOpenGLFramebufferObject target(pixels);
    renderVideoInto(target.handle(), pixels);
    QImage image = target.toImage();
    m_gl->doneCurrent();
    return image;
}
