/*
 * One number, the opening progress between 0 and 1, drives the panel: the slide animation writes
 * it and the geometry is computed from it. Opening takes a backdrop, shows the panel and starts
 * the refresh timer before the slide begins. Closing only starts the slide, and hiding waits until
 * it ends. A filter on the parent's events repeats the placement when the parent is resized.
 */
#include "features/home/presentation/widgets/post_details_widget/side_panel.h"

#include "core/style/app_colors.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

using namespace tavora::style;

namespace tavora::home {

namespace {

// A cheap Gaussian-like blur: shrink, then grow back with smooth filtering. The factor keeps
// the spread near a sigma of 20 logical pixels.
QImage blurred(const QImage& source)
{
    if (source.isNull())
        return {};
    // An image of 350 by 800 pixels shrinks to 21 by 50, then to 12 by 26, before it grows back to
    // full size.
    constexpr int factor = 16;
    const QSize small(qMax(1, source.width() / factor), qMax(1, source.height() / factor));
    return source.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .scaled(small / 2 + QSize(1, 1), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .scaled(source.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

SidePanel::SidePanel(Edge edge, QWidget* parent)
    : QWidget(parent)
    , m_edge(edge)
{
    Q_ASSERT(parent);
    setAttribute(Qt::WA_NoSystemBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, contentTop, 0, 0);
    m_slide.setDuration(slideMs);
    m_slide.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_progress = value.toReal();
        place();
    });
    // Both directions end here, so the flag decides: after a closing slide the panel is hidden and
    // the backdrop is no longer polled.
    connect(&m_slide, &QVariantAnimation::finished, this, [this] {
        if (!m_open) {
            hide();
            m_backdropTimer.stop();
        }
    });
    m_backdropTimer.setInterval(250);
    connect(&m_backdropTimer, &QTimer::timeout, this, &SidePanel::refreshBackdrop);
    parent->installEventFilter(this);
    hide();
    place();
}

void SidePanel::setContent(QWidget* content)
{
    // Deletion waits for the event loop, so a handler running inside the old content can replace
    // it.
    if (m_content)
        m_content->deleteLater();
    m_content = content;
    if (content)
        static_cast<QVBoxLayout*>(layout())->addWidget(content);
}

void SidePanel::setOpen(bool open)
{
    if (open == m_open)
        return;
    m_open = open;
    m_slide.stop();
    // Starting from the current progress lets a panel reversed halfway turn back from where it
    // stands instead of jumping.
    m_slide.setStartValue(m_progress);
    m_slide.setEndValue(open ? 1.0 : 0.0);
    if (open) {
        refreshBackdrop();
        show();
        raise();
        m_backdropTimer.start();
    }
    m_slide.start();
}

QRect SidePanel::geometryAt(qreal progress) const
{
    const QWidget* p = parentWidget();
    const int offset = int(std::lround((1.0 - progress) * closedOffset));
    // In a parent 1000 wide, a right panel goes from x = 1050 closed to 650 open, a left one from
    // -400 to 0.
    const int x = m_edge == Edge::left ? -offset : p->width() - panelWidth + offset;
    return {x, 0, panelWidth, p->height()};
}

void SidePanel::place()
{
    setGeometry(geometryAt(m_progress));
    update();
}

void SidePanel::setBackdropSource(std::function<QImage(const QRect&)> source)
{
    m_backdropSource = std::move(source);
}

void SidePanel::refreshBackdrop()
{
    if (!m_backdropSource)
        return;
    // The area is that of the fully open panel, whatever the slide has reached, so the picture
    // fits once the panel rests.
    m_backdrop = blurred(m_backdropSource(geometryAt(1.0)));
    update();
}

bool SidePanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

void SidePanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The backdrop was taken where the open panel sits; while sliding it moves with the panel.
    if (!m_backdrop.isNull())
        painter.drawImage(QRect(QPoint(0, 0), size()), m_backdrop);
    else
        painter.fillRect(rect(), AppColors::black);
    QColor veil = AppColors::black12;
    veil.setAlphaF(0.4f);
    painter.fillRect(rect(), veil);
}

} // namespace tavora::home
