#include "ui/mpv_view.h"

#include "core/player/mpv_player.h"
#include "core/player/mpv_properties.h"

#include <QEvent>
#include <QMetaObject>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QWindow>

#include <mpv/render_gl.h>

namespace {

void* getProcAddress(void*, const char* name)
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void*>(context->getProcAddress(name)) : nullptr;
}

} // namespace

MpvView::MpvView(MpvPlayer* player, QWidget* parent)
    : QOpenGLWidget(parent)
    , m_player(player)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    m_subtitles = new SubtitleOverlay(this);

    if (m_player) {
        // Picture fitted inside the area on black, scaled with the cheap filter; subtitles are
        // ours, but the engine keeps decoding them so that "sub-text" follows the picture.
        m_player->setProperty(QStringLiteral("keepaspect"), QStringLiteral("yes"));
        m_player->setProperty(QStringLiteral("background"), QStringLiteral("#000000"));
        m_player->setProperty(QStringLiteral("scale"), QStringLiteral("bilinear"));
        m_player->setProperty(QStringLiteral("dscale"), QStringLiteral("bilinear"));
        m_player->setProperty(QStringLiteral("cscale"), QStringLiteral("bilinear"));
        m_player->setProperty(QString::fromLatin1(MpvNames::subVisibility), QStringLiteral("no"));
        connect(m_player, &MpvPlayer::subtitleTextChanged, m_subtitles, &SubtitleOverlay::setText);
        connect(m_player, &MpvPlayer::destroying, this, &MpvView::freeRenderContext);
        connect(m_player, &MpvPlayer::pausedChanged, this, &MpvView::updateWakeLock);
        connect(m_player, &MpvPlayer::fileLoaded, this, [this] {
            m_waitingFirstFrame = true;
            updateWakeLock();
        });
        connect(m_player, &MpvPlayer::endOfFile, this, &MpvView::updateWakeLock);
    }
    connect(this, &QOpenGLWidget::frameSwapped, this, [this] {
        if (m_render)
            mpv_render_context_report_swap(m_render);
    });
}

MpvView::~MpvView()
{
    m_wakeLock.release();
    freeRenderContext();
}

void MpvView::setSubtitleStyle(const SubtitleStyle& style)
{
    m_subtitles->setSubtitleStyle(style);
}

void MpvView::setSubtitlesShown(bool shown)
{
    m_subtitles->setVisible(shown);
}

void MpvView::initializeGL()
{
    // A new GL context (the widget moved to another window): the old render context went with
    // the old one.
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &MpvView::freeRenderContext,
            Qt::UniqueConnection);
    if (!m_player || !m_player->handle() || m_render)
        return;
    mpv_opengl_init_params glInit{&getProcAddress, nullptr};
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_OPENGL)},
        {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &glInit},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    if (mpv_render_context_create(&m_render, m_player->handle(), params) < 0) {
        qWarning("mpv: the render context could not be created");
        m_render = nullptr;
        return;
    }
    // Called on libmpv's threads: only ask for a repaint on ours.
    mpv_render_context_set_update_callback(
        m_render,
        [](void* self) {
            QMetaObject::invokeMethod(static_cast<MpvView*>(self), qOverload<>(&QWidget::update),
                                      Qt::QueuedConnection);
        },
        this);
}

void MpvView::paintGL()
{
    const qreal dpr = devicePixelRatioF();
    if (!m_render) {
        QOpenGLFunctions* gl = context()->functions();
        gl->glClearColor(0, 0, 0, 1);
        gl->glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    mpv_opengl_fbo fbo{int(defaultFramebufferObject()), int(width() * dpr), int(height() * dpr), 0};
    int flipY = 1;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
        {MPV_RENDER_PARAM_FLIP_Y, &flipY},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    mpv_render_context_render(m_render, params);
    if (m_player && m_player->duration() > 0) {
        ++m_renderedFrames;
        if (m_waitingFirstFrame) {
            m_waitingFirstFrame = false;
            Q_EMIT firstFrameRendered();
        }
    }
}

void MpvView::freeRenderContext()
{
    if (!m_render)
        return;
    // The render context is freed with its GL context current, before the engine goes.
    const bool current = context() && context()->isValid();
    if (current)
        makeCurrent();
    mpv_render_context_set_update_callback(m_render, nullptr, nullptr);
    mpv_render_context_free(m_render);
    m_render = nullptr;
    if (current)
        doneCurrent();
}

void MpvView::resizeEvent(QResizeEvent* event)
{
    QOpenGLWidget::resizeEvent(event);
    m_subtitles->setGeometry(rect());
}

void MpvView::showEvent(QShowEvent* event)
{
    QOpenGLWidget::showEvent(event);
    watchWindow();
    updateWakeLock();
}

void MpvView::hideEvent(QHideEvent* event)
{
    QOpenGLWidget::hideEvent(event);
    updateWakeLock();
}

void MpvView::watchWindow()
{
    QWidget* top = window();
    if (top == m_watchedWindow)
        return;
    if (m_watchedWindow)
        m_watchedWindow->removeEventFilter(this);
    m_watchedWindow = top;
    top->installEventFilter(this);
}

bool MpvView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_watchedWindow && event->type() == QEvent::WindowStateChange) {
        // Minimised: pause, and leave it paused when the window comes back.
        if (m_watchedWindow->isMinimized() && m_player)
            m_player->pause();
        updateWakeLock();
    }
    return QOpenGLWidget::eventFilter(watched, event);
}

void MpvView::updateWakeLock()
{
    const bool playing = m_player && m_player->isPlaying() && isVisible() && !window()->isMinimized();
    if (playing)
        m_wakeLock.hold(window()->winId());
    else
        m_wakeLock.release();
}
