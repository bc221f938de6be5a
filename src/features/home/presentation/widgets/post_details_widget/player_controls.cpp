/*
 * Supplies the two hand-painted widgets of the player's controls and the formatter for its times.
 * The button draws either a vector icon or an SVG and leaves clicking to QAbstractButton. The seek
 * bar keeps a value, a maximum and a buffered amount in the caller's units; barRect gives the
 * geometry that both painting and valueAt use, so the thumb lands where the mouse is. A drag runs
 * from press through moves to release, reporting through onSeek, and m_dragging blocks setValue
 * during that time.
 */
#include "features/home/presentation/widgets/post_details_widget/player_controls.h"

#include "core/style/app_colors.h"
#include "widgets/paint_helpers.h"

#include <QMouseEvent>
#include <QPainter>

using namespace tavora::style;
using namespace tavora::widgets;

namespace tavora::home {

PlayerIconButton::PlayerIconButton(PlayerIcon icon, QWidget* parent)
    : QAbstractButton(parent)
    , m_icon(icon)
{
    setCursor(Qt::PointingHandCursor);
    // Tab can reach the button, but a mouse click does not take keyboard focus away from the
    // widget that has it.
    setFocusPolicy(Qt::TabFocus);
}

PlayerIconButton::PlayerIconButton(const QString& svgAsset, QWidget* parent)
    : QAbstractButton(parent)
    , m_svg(svgAsset)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

// On a button made from an SVG m_icon is empty, so the comparison fails and the button switches to
// the painted icon for good, since paintEvent prefers m_icon.
void PlayerIconButton::setIcon(PlayerIcon icon)
{
    if (m_icon == icon)
        return;
    m_icon = icon;
    update();
}

void PlayerIconButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_hovered || isDown()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppColors::white12);
        painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
    // Centres the icon in whatever size the layout gives: at the hinted 40 × 40 the box starts at
    // (40 - 28) / 2 = 6 on both axes.
    const QRectF box(QPointF((width() - iconSize) / 2.0, (height() - iconSize) / 2.0), QSizeF(iconSize, iconSize));
    if (m_icon) {
        paintPlayerIcon(painter, *m_icon, box, AppColors::white);
    } else {
        const QPixmap pixmap = svgPixmap(m_svg, box.size(), AppColors::white, devicePixelRatioF());
        painter.drawPixmap(box.topLeft(), pixmap);
    }
}

void PlayerIconButton::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void PlayerIconButton::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

PlayerSeekBar::PlayerSeekBar(Look look, QWidget* parent)
    : QWidget(parent)
    , m_look(look)
{
    setLayoutDirection(Qt::LeftToRight);
    setFixedHeight(m_look.stripHeight);
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(true);
}

void PlayerSeekBar::setMaximum(double maximum)
{
    // A negative maximum becomes 0, which painting and valueAt treat as nothing to seek in; that
    // also guards their divisions.
    m_maximum = qMax(0.0, maximum);
    update();
}

void PlayerSeekBar::setValue(double value)
{
    if (m_dragging)
        return; // the viewer's hand wins over the engine's reports
    // Stored without clamping; paintEvent bounds the fraction, so a value past the maximum draws a
    // full bar while value() still returns it as given.
    m_value = value;
    update();
}

void PlayerSeekBar::setBuffered(double value)
{
    m_buffered = value;
    update();
}

// The bar is inset by half a thumb at both ends so that the round thumb is not cut off at 0 or at
// the maximum. A widget 212 wide with a 12 pixel thumb gets a bar from 6 to 206.
QRectF PlayerSeekBar::barRect() const
{
    const qreal h = (m_hovered || m_dragging) ? m_look.hoverBarHeight : m_look.barHeight;
    const qreal inset = m_look.thumbSize / 2;
    return {inset, (height() - h) / 2, width() - 2 * inset, h};
}

double PlayerSeekBar::valueAt(qreal x) const
{
    const QRectF bar = barRect();
    if (bar.width() <= 0 || m_maximum <= 0)
        return 0;
    // With that 200 pixel bar and a maximum of 720, x = 56 gives (56 - 6) / 200 = 0.25, hence 180.
    // Positions beyond either end are held to 0 or the maximum, which matters because a drag may
    // leave the widget.
    return qBound(0.0, (x - bar.left()) / bar.width(), 1.0) * m_maximum;
}

void PlayerSeekBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF bar = barRect();
    auto part = [&](double until, const QColor& color) {
        if (m_maximum <= 0)
            return;
        const qreal w = bar.width() * qBound(0.0, until / m_maximum, 1.0);
        painter.setBrush(color);
        painter.drawRoundedRect(QRectF(bar.left(), bar.top(), w, bar.height()), bar.height() / 2, bar.height() / 2);
    };
    painter.setBrush(m_look.track);
    painter.drawRoundedRect(bar, bar.height() / 2, bar.height() / 2);
    // Order matters: played goes over buffered and both over the track, with the thumb drawn last
    // on top.
    part(m_buffered, m_look.buffered);
    part(m_value, m_look.played);
    const qreal x = bar.left() + (m_maximum > 0 ? bar.width() * qBound(0.0, m_value / m_maximum, 1.0) : 0);
    painter.setBrush(m_look.thumb);
    painter.drawEllipse(QPointF(x, bar.center().y()), m_look.thumbSize / 2, m_look.thumbSize / 2);
}

void PlayerSeekBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Set before onSeek runs, so a position report arriving during the callback cannot pull the
    // thumb away. The base class is not called, which leaves the press accepted and keeps it from
    // the parent widget.
    m_dragging = true;
    m_value = valueAt(event->position().x());
    update();
    if (onSeek)
        onSeek(m_value);
}

void PlayerSeekBar::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return QWidget::mouseMoveEvent(event);
    m_value = valueAt(event->position().x());
    update();
    if (onSeek)
        onSeek(m_value);
}

void PlayerSeekBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return;
    // Cleared before the last onSeek, so reports that follow it move the thumb again. A click
    // without movement therefore reports its value twice, at press and at release.
    m_dragging = false;
    m_value = valueAt(event->position().x());
    update();
    if (onSeek)
        onSeek(m_value);
}

void PlayerSeekBar::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void PlayerSeekBar::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}

QString formatPlayerTime(double seconds)
{
    // Fractions are cut off, not rounded, and negatives become 0. For 3725.9 the total is 3725,
    // giving 1 hour, 2 minutes, 5 seconds and the text "1:02:05"; 65 gives "1:05", as the leading
    // unit is not padded.
    const qint64 total = qMax<qint64>(0, qint64(seconds));
    const qint64 h = total / 3600, m = (total % 3600) / 60, s = total % 60;
    if (h > 0)
        return QStringLiteral("%1:%2:%3").arg(h).arg(m, 2, 10, QLatin1Char('0')).arg(s, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(m).arg(s, 2, 10, QLatin1Char('0'));
}

} // namespace tavora::home
