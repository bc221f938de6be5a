/*
 * Paints a ring of fading ticks and turns it by advancing m_step on a timer. A timeout moves
 * m_step one tick on, wrapping after the last, and asks for a repaint, in which paintEvent() works
 * out a tick's fade from its distance behind m_step. While the widget is hidden the timer rests
 * and m_step keeps its place.
 */
#include "widgets/loading_indicator.h"

#include <QPainter>

namespace tavora::widgets {

namespace {
constexpr int tickCount = 12;
constexpr int revolutionMs = 1000;
} // namespace

LoadingIndicator::LoadingIndicator(const QColor& color, int radius, QWidget* parent)
    : QWidget(parent)
    , m_color(color)
    , m_radius(radius)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Whole-number division: 1000 / 12 gives 83 ms, so a turn takes 996 ms.
    m_timer.setInterval(revolutionMs / tickCount);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_step = (m_step + 1) % tickCount;
        update();
    });
}

void LoadingIndicator::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void LoadingIndicator::setOpacity(qreal opacity)
{
    m_opacity = opacity;
    update();
}

QSize LoadingIndicator::sizeHint() const
{
    return {m_radius * 2, m_radius * 2};
}

void LoadingIndicator::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_timer.start();
}

void LoadingIndicator::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_timer.stop();
}

void LoadingIndicator::paintEvent(QPaintEvent*)
{
    if (m_opacity <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(QRectF(rect()).center());
    const qreal tickLength = m_radius * 0.5;
    const qreal tickWidth = m_radius / 5.0;
    for (int i = 0; i < tickCount; ++i) {
        // The leading tick is fully opaque; the ones behind it fade to 30 %.
        const int age = (m_step - i + tickCount) % tickCount;
        // At m_step 2, tick 2 has age 0 and alpha 1.0, while tick 3 has age (2 - 3 + 12) % 12 = 11
        // and alpha 0.3. Adding tickCount keeps the age from going negative.
        const qreal alpha = 1.0 - 0.7 * age / (tickCount - 1);
        QColor c = m_color;
        c.setAlphaF(c.alphaF() * alpha * m_opacity);
        painter.save();
        painter.rotate(360.0 * i / tickCount);
        painter.setPen(Qt::NoPen);
        painter.setBrush(c);
        painter.drawRoundedRect(QRectF(-tickWidth / 2, -m_radius, tickWidth, tickLength), tickWidth / 2, tickWidth / 2);
        painter.restore();
    }
}

} // namespace tavora::widgets
