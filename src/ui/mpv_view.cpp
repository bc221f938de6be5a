#include "ui/mpv_view.h"

#include "core/player/mpv_player.h"
#include "core/player/mpv_properties.h"
#include "core/player/player_module_loader.h"
#include "core/style/app_colors.h"

#include <QApplication>
#include <QEvent>
#include <QMetaObject>
#include <QPalette>

using namespace tavora::player;
using namespace tavora::style;

namespace tavora::shell {

MpvView::MpvView(MpvPlayer* player, QWidget* parent)
    : QWidget(parent)
    , m_player(player)
{
    setMouseTracking(true);
    // Black under the video window, and in its place when there is no GL.
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, AppColors::black);
    setPalette(black);

    if (m_player) {
        // Picture fitted inside the area on black, scaled with the cheap filter; subtitles are
        // ours, but the engine keeps decoding them so that "sub-text" follows the picture.
        m_player->setProperty(QStringLiteral("keepaspect"), QStringLiteral("yes"));
        m_player->setProperty(QStringLiteral("background"), AppColors::black.name());
        m_player->setProperty(QStringLiteral("scale"), QStringLiteral("bilinear"));
        m_player->setProperty(QStringLiteral("dscale"), QStringLiteral("bilinear"));
        m_player->setProperty(QStringLiteral("cscale"), QStringLiteral("bilinear"));
        m_player->setProperty(QString::fromLatin1(MpvNames::subVisibility), QStringLiteral("no"));
    }

    m_subtitles = new SubtitleOverlay(this);
    if (m_player) {
        if (m_player->engine())
            attachSurface();
        else
            connect(m_player, &MpvPlayer::engineStarted, this, &MpvView::attachSurface);
        connect(m_player, &MpvPlayer::subtitleTextChanged, m_subtitles, &SubtitleOverlay::setText);
        connect(m_player, &MpvPlayer::pausedChanged, this, &MpvView::updateWakeLock);
        connect(m_player, &MpvPlayer::fileLoaded, this, &MpvView::updateWakeLock);
        connect(m_player, &MpvPlayer::endOfFile, this, &MpvView::updateWakeLock);
    }
    // Overlay widgets change on their own (hover, a new position, a panel sliding in): the
    // video window draws them again then, also while the video is paused.
    qApp->installEventFilter(this);
}

MpvView::~MpvView()
{
    qApp->removeEventFilter(this);
    m_wakeLock.release();
    if (m_surface)
        m_surface->freeRenderContext();
}

void MpvView::attachSurface()
{
    PlayerModule* module = PlayerModuleLoader::instance().module();
    if (m_surface || !m_player || !m_player->engine() || !m_player->engine()->isValid() || !module)
        return;
    const QPointer<MpvView> self(this);
    m_surface = module->createSurface(m_player->engine(), [self] {
        if (self)
            Q_EMIT self->firstFrameRendered();
    });
    m_container = QWidget::createWindowContainer(m_surface->window(), this);
    m_container->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_container->setFocusPolicy(Qt::NoFocus);
    m_container->setGeometry(rect());
    // Under everything else in the view (the subtitles are drawn into its frames).
    m_container->lower();
    // Without GL there is no video to show; the widgets over it are painted as usual then.
    m_container->setVisible(m_surface->canDraw());
    scheduleOverlays();
}

bool MpvView::isValid() const
{
    return m_surface && m_surface->isValid();
}

int MpvView::renderedFrames() const
{
    return m_surface ? m_surface->renderedFrames() : 0;
}

QImage MpvView::grabVideo()
{
    return m_surface ? m_surface->grabVideo() : QImage();
}

void MpvView::setSubtitleStyle(const SubtitleStyle& style)
{
    m_subtitles->setSubtitleStyle(style);
}

namespace {

// The child of `parent` that holds `widget` (or is it), if any.
const QWidget* branchUnder(const QWidget* parent, const QWidget* widget)
{
    while (widget && widget->parentWidget() != parent)
        widget = widget->parentWidget();
    return widget;
}

} // namespace

QRect MpvView::areaIn(const QWidget* ancestor) const
{
    return QRect(mapTo(ancestor, QPoint(0, 0)), size());
}

QList<QWidget*> MpvView::overlays() const
{
    // Bottom to top: this view's own children, then at each level up the window the siblings
    // stacked after the branch that holds the view (a snackbar of the window lies over all).
    QList<QWidget*> result;
    if (m_subtitles->isVisible() && !m_subtitles->text().trimmed().isEmpty())
        result.append(m_subtitles);
    for (const QWidget* branch = this; !branch->isWindow() && branch->parentWidget(); branch = branch->parentWidget()) {
        const QWidget* parent = branch->parentWidget();
        const QRect area = areaIn(parent);
        const QObjectList& siblings = parent->children();
        for (qsizetype i = siblings.indexOf(const_cast<QWidget*>(branch)) + 1; i < siblings.size(); ++i) {
            auto* widget = qobject_cast<QWidget*>(siblings.at(i));
            if (widget && !widget->isWindow() && widget->isVisible() && widget->geometry().intersects(area))
                result.append(widget);
        }
    }
    return result;
}

void MpvView::scheduleOverlays()
{
    if (m_overlaysScheduled)
        return;
    m_overlaysScheduled = true;
    QMetaObject::invokeMethod(this, &MpvView::refreshOverlays, Qt::QueuedConnection);
}

MpvView::OverlayCache MpvView::pictureOf(QWidget* widget, qreal dpr) const
{
    QImage image((QSizeF(widget->size()) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    // Only what the widget paints itself: the video stays under see-through parts.
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    if (widget != m_subtitles)
        return {image, widget->rect()};
    // The subtitle layer covers the whole view but paints only its lines.
    QRectF lines;
    for (const QRectF& box : m_subtitles->lineBoxes())
        lines = lines.united(box);
    const QRect kept = lines.toAlignedRect().intersected(widget->rect());
    if (kept.isEmpty())
        return {};
    QImage cut = image.copy(QRect(QPointF(kept.topLeft() * dpr).toPoint(), QSizeF(kept.size() * dpr).toSize()));
    cut.setDevicePixelRatio(dpr);
    return {cut, kept};
}

void MpvView::refreshOverlays()
{
    // Pictures of the widgets over the video, made here on the GUI thread: a widget is drawn
    // again only when it (or something in it) changed. The renderer lays them on every frame.
    m_overlaysScheduled = false;
    m_paintingOverlays = true;
    const qreal dpr = devicePixelRatioF();
    if (dpr != m_picturesDpr) {
        m_pictures.clear();
        m_picturesDpr = dpr;
    }
    QHash<const QWidget*, OverlayCache> kept;
    QList<OverlayPicture> pictures;
    const QPoint origin = mapTo(window(), QPoint(0, 0));
    const QList<QWidget*> widgets = isVisible() ? overlays() : QList<QWidget*>();
    for (QWidget* widget : widgets) {
        const auto cached = m_pictures.constFind(widget);
        const OverlayCache picture = cached != m_pictures.cend() && !m_changedOverlays.contains(widget)
                                         ? *cached
                                         : pictureOf(widget, dpr);
        if (picture.image.isNull())
            continue;
        kept.insert(widget, picture);
        pictures.append({picture.image, widget->mapTo(window(), picture.area.topLeft()) - origin});
    }
    m_pictures = std::move(kept);
    m_changedOverlays.clear();
    m_paintingOverlays = false;
    if (m_surface)
        m_surface->setOverlays(std::move(pictures));
}

const QWidget* MpvView::overlayHolding(const QWidget* widget) const
{
    if (widget == this || (m_container && (widget == m_container || m_container->isAncestorOf(widget))))
        return nullptr;
    if (isAncestorOf(widget))
        return branchUnder(this, widget);
    for (const QWidget* branch = this; !branch->isWindow() && branch->parentWidget(); branch = branch->parentWidget()) {
        const QWidget* parent = branch->parentWidget();
        const QWidget* top = branchUnder(parent, widget);
        if (!top || top == branch)
            continue;
        const QObjectList& siblings = parent->children();
        const bool over = siblings.indexOf(const_cast<QWidget*>(top)) >
                              siblings.indexOf(const_cast<QWidget*>(branch)) &&
                          top->geometry().intersects(areaIn(parent));
        return over ? top : nullptr;
    }
    return nullptr;
}

bool MpvView::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Paint:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::ZOrderChange:
        if (!m_paintingOverlays && watched->isWidgetType() && isVisible()) {
            if (const QWidget* overlay = overlayHolding(static_cast<QWidget*>(watched))) {
                // A widget that only moved (a panel sliding in) keeps its picture.
                if (event->type() != QEvent::Move || overlay != watched)
                    m_changedOverlays.insert(overlay);
                scheduleOverlays();
            }
        }
        break;
    case QEvent::WindowStateChange:
        if (watched == window()) {
            // Minimised: pause, and leave it paused when the window comes back.
            if (window()->isMinimized() && m_player)
                m_player->pause();
            updateWakeLock();
        }
        break;
    default:
        break;
    }
    return false;
}

void MpvView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_container)
        m_container->setGeometry(rect());
    m_subtitles->setGeometry(rect());
    scheduleOverlays();
}

void MpvView::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    scheduleOverlays();
}

void MpvView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    updateWakeLock();
    scheduleOverlays();
}

void MpvView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    updateWakeLock();
}

void MpvView::updateWakeLock()
{
    const bool playing = m_player && m_player->isPlaying() && isVisible() && !window()->isMinimized();
    if (playing)
        m_wakeLock.hold(window()->winId());
    else
        m_wakeLock.release();
}

} // namespace tavora::shell
