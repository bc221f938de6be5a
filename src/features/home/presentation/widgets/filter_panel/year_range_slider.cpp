/*
 * Turns a pair of step numbers, one for each handle, into a painted track, and mouse or key input
 * back into steps. Presses, drags and arrow keys all go through moveHandle, which keeps the two
 * steps in order and emits the signal; setValues writes the steps directly and emits nothing.
 * Years are not stored: they are worked out from the steps whenever they are read or painted. The
 * flag naming the handle chosen at the last press outlives the drag, since the arrow keys and the
 * focus ring use it too.
 */
#include "features/home/presentation/widgets/filter_panel/year_range_slider.h"

#include "core/style/app_colors.h"
#include "core/style/app_styles.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

using namespace tavora::style;

namespace tavora::home {

namespace {
constexpr int handleRadius = 9;
constexpr int trackHeight = 4;
constexpr int trackArea = 30;
constexpr int labelHeight = 22;
// Equals the radius of the focus ring (9 + 2 = 11), so the ring around a handle at either end of
// the track is not cut in half by the widget's edge.
constexpr int sideInset = handleRadius + 2;

QString yearText(double year)
{
    // Cuts instead of rounding: step 1 is 1951.52 and reads 1951.
    return QString::number(qint64(std::trunc(year)));
}
} // namespace

YearRangeSlider::YearRangeSlider(QWidget* parent)
    : QWidget(parent)
{
    // The years run left to right in both reading directions.
    setLayoutDirection(Qt::LeftToRight);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(trackArea + labelHeight);
}

double YearRangeSlider::yearAt(int step)
{
    // Whole-number arithmetic first, so that the ends are exactly 1950 and 2026.
    const int span = int(maxYear - minYear);
    // Step 25 gives 1950 + 25 × 76 / 50 = 1988. Steps outside 0 to 50 count as the nearest end.
    return minYear + double(qBound(0, step, divisions) * span) / divisions;
}

void YearRangeSlider::setValues(std::pair<double, double> years)
{
    const double step = (maxYear - minYear) / divisions;
    // The year 2000 lies 50 / 1.52 = 32.89 steps in, so the handle goes to step 33 and values()
    // then reports 2000.16, not 2000.
    m_start = qBound(0, int(std::lround((years.first - minYear) / step)), divisions);
    // The start just set is the lower limit, so a pair given in reverse order puts both handles on
    // the start's step.
    m_end = qBound(m_start, int(std::lround((years.second - minYear) / step)), divisions);
    update();
}

int YearRangeSlider::stepX(int step) const
{
    // At least 1, because stepAt divides by the same amount on a very narrow widget.
    const int usable = qMax(1, width() - 2 * sideInset);
    // In a widget 222 wide, 200 are usable, so step 10 is centred at 11 + 40 = 51. stepAt is the
    // inverse and must keep the same inset and width.
    return sideInset + int(std::lround(double(step) * usable / divisions));
}

int YearRangeSlider::trackY() const
{
    return trackArea / 2;
}

int YearRangeSlider::stepAt(int x) const
{
    const int usable = qMax(1, width() - 2 * sideInset);
    return qBound(0, int(std::lround(double(x - sideInset) * divisions / usable)), divisions);
}

QSize YearRangeSlider::sizeHint() const
{
    return QSize(200, trackArea + labelHeight);
}

void YearRangeSlider::moveHandle(bool start, int step)
{
    const int oldStart = m_start;
    const int oldEnd = m_end;
    // Each handle is limited by the other one, so a drag past it stops there and neither handle is
    // pushed along.
    if (start)
        m_start = qBound(0, step, m_end);
    else
        m_end = qBound(m_start, step, divisions);
    // Mouse moves within one step, and keys pressed at a limit, end here without a repaint or a
    // signal.
    if (m_start == oldStart && m_end == oldEnd)
        return;
    update();
    Q_EMIT valuesChanged(values());
}

void YearRangeSlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int x = int(event->position().x());
    // Distances are taken in pixels between the press and the handle centres. A press exactly
    // midway between two separate handles lies right of the start, so it takes the end handle.
    const int toStart = std::abs(x - stepX(m_start));
    const int toEnd = std::abs(x - stepX(m_end));
    // On a tie (both handles on one step) the side of the press decides.
    m_draggingStart = toStart < toEnd || (toStart == toEnd && x < stepX(m_start));
    m_dragging = true;
    moveHandle(m_draggingStart, stepAt(x));
}

void YearRangeSlider::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging)
        moveHandle(m_draggingStart, stepAt(int(event->position().x())));
}

void YearRangeSlider::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_dragging && event->button() == Qt::LeftButton) {
        // Takes the release position as the last step before the drag ends.
        moveHandle(m_draggingStart, stepAt(int(event->position().x())));
        m_dragging = false;
    }
}

void YearRangeSlider::keyPressEvent(QKeyEvent* event)
{
    const int delta = event->key() == Qt::Key_Right ? 1 : event->key() == Qt::Key_Left ? -1 : 0;
    if (delta == 0) {
        // Other keys go to the base class, so that they can travel on to the parent widget.
        QWidget::keyPressEvent(event);
        return;
    }
    // The result may be -1 or 51; moveHandle brings it back into range. Before any press the end
    // handle is the one that moves.
    moveHandle(m_draggingStart, (m_draggingStart ? m_start : m_end) + delta);
}

void YearRangeSlider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int y = trackY();
    QColor rest = AppColors::white;
    rest.setAlphaF(0.24f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(rest);
    painter.drawRoundedRect(QRectF(sideInset, y - trackHeight / 2.0, width() - 2 * sideInset, trackHeight), 2, 2);
    const int from = stepX(m_start);
    const int to = stepX(m_end);
    painter.setBrush(AppColors::yellow0A);
    painter.drawRoundedRect(QRectF(from, y - trackHeight / 2.0, to - from, trackHeight), 2, 2);
    for (int x : {from, to})
        painter.drawEllipse(QPointF(x, y), handleRadius, handleRadius);
    // The ring marks the handle that the arrow keys would move.
    if (hasFocus()) {
        painter.setPen(QPen(AppColors::white, 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QPointF(m_draggingStart ? from : to, y), handleRadius + 2, handleRadius + 2);
    }

    painter.setFont(regular12Style());
    painter.setPen(AppColors::white);
    // Starts at 11 - 9 = 2, so the texts line up with the outer edges of the handles at the two
    // ends.
    const QRect labels(sideInset - handleRadius, trackArea, width() - 2 * (sideInset - handleRadius), labelHeight);
    painter.drawText(labels, Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter, yearText(yearAt(m_start)));
    painter.drawText(labels, Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter, yearText(yearAt(m_end)));
}

} // namespace tavora::home
