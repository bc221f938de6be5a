/*
 * Draws a check box or a radio button with its label by hand, while QAbstractButton keeps the
 * checked state and handles the input. The kind decides both the shape painted and what a tap does
 * to the state. Positions are worked out for left to right and then mirrored to the layout
 * direction.
 */
#include "features/home/presentation/widgets/filter_panel/choice_button.h"

#include "core/style/app_colors.h"
#include "core/style/app_styles.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyle>

using namespace tavora::style;

namespace tavora::home {

namespace {
constexpr int indicator = 18;
constexpr int gap = 8;
constexpr int rowHeight = 32;

QColor outline()
{
    QColor c = AppColors::white;
    c.setAlphaF(0.54f);
    return c;
}
} // namespace

ChoiceButton::ChoiceButton(Kind kind, const QString& label, QWidget* parent)
    : QAbstractButton(parent)
    , m_kind(kind)
{
    setText(label);
    setCheckable(true);
    // Qt does not clear sibling buttons on its own this way, so the owner of a radio group has to
    // do it.
    setAutoExclusive(false);
    setFont(regular14Style());
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize ChoiceButton::sizeHint() const
{
    // The last 4 cover the label's start offset of 1 in paintEvent and leave 3 spare. A text 60
    // wide gives 90, of which the label gets 63 and is not elided.
    return QSize(indicator + gap + fontMetrics().horizontalAdvance(text()) + 4, rowHeight);
}

// Tapping a selected radio button leaves it selected, and no toggled signal follows because the
// state does not change.
void ChoiceButton::nextCheckState()
{
    // A radio button is only ever selected by a tap; the panel unselects the others.
    if (m_kind == Kind::radio)
        setChecked(true);
    else
        QAbstractButton::nextCheckState();
}

void ChoiceButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // In a button 90 wide and 32 high the box sits at x 1 and y 7; right to left mirrors it to x
    // 71.
    const QRect box = QStyle::visualRect(layoutDirection(), rect(),
                                         QRect(1, (height() - indicator) / 2, indicator, indicator));
    // A pen 2 wide reaches 1 beyond the line it follows, so the mark shrinks from 18 to 16 to keep
    // its outline inside the box.
    const QRectF mark = QRectF(box).adjusted(1, 1, -1, -1);
    if (m_kind == Kind::checkBox) {
        if (isChecked()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(AppColors::yellow0A);
            painter.drawRoundedRect(mark, 3, 3);
            QPainterPath tick;
            tick.moveTo(mark.left() + mark.width() * 0.22, mark.top() + mark.height() * 0.52);
            tick.lineTo(mark.left() + mark.width() * 0.42, mark.top() + mark.height() * 0.72);
            tick.lineTo(mark.left() + mark.width() * 0.78, mark.top() + mark.height() * 0.30);
            painter.setPen(QPen(AppColors::black, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            // The yellow brush is still set at this point and would fill the area between the
            // tick's two strokes.
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(tick);
        } else {
            painter.setPen(QPen(outline(), 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(mark, 3, 3);
        }
    } else {
        painter.setPen(QPen(isChecked() ? AppColors::yellow0A : outline(), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(mark);
        if (isChecked()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(AppColors::yellow0A);
            // These are radii: a quarter of 16 gives a dot 8 across inside the ring.
            painter.drawEllipse(mark.center(), mark.width() / 4, mark.height() / 4);
        }
    }
    const QRect label = QStyle::visualRect(layoutDirection(), rect(),
                                           QRect(indicator + gap + 1, 0, width() - indicator - gap - 1, height()));
    painter.setPen(AppColors::white);
    painter.setFont(font());
    // AlignAbsolute is needed because the side is already chosen here; in a right-to-left layout
    // Qt would otherwise swap it again and put the text at the left.
    painter.drawText(label,
                     Qt::AlignVCenter | Qt::AlignAbsolute |
                         (layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft),
                     fontMetrics().elidedText(text(), Qt::ElideRight, label.width()));
}

} // namespace tavora::home
