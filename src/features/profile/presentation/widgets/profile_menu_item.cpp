/*
 * Draws a menu row by hand on top of QAbstractButton, which supplies the clicks, the keyboard
 * handling and the pressed state. Selection comes from outside through `setSelected`, as a click
 * does not select the row, and hover is tracked by the enter and leave events. Both only store a
 * flag and ask for a repaint; painting reads the flags.
 */
#include "features/profile/presentation/widgets/profile_menu_item.h"

#include "core/style/app_styles.h"
#include "widgets/paint_helpers.h"

#include <QPainter>
#include <QStyle>

using namespace tavora::app;
using namespace tavora::style;
using namespace tavora::widgets;

namespace tavora::profile {

namespace {
constexpr int itemHeight = 48;
constexpr int iconExtent = 24;
constexpr int iconGap = 12;
constexpr int sidePadding = 12;
constexpr int hoverRadius = 10;
} // namespace

ProfileMenuItem::ProfileMenuItem(ProfilePageEnum entry, const QString& iconPath, QWidget* parent)
    : QAbstractButton(parent)
    , m_entry(entry)
    , m_icon(iconPath)
{
    setObjectName(toString(entry));
    setText(label(entry));
    setAccessibleName(label(entry));
    setCursor(Qt::PointingHandCursor);
    // Reachable with Tab, but a mouse click gives no focus; otherwise a clicked row would keep the
    // highlight that `paintEvent` draws for focus.
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    setFixedHeight(itemHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ProfileMenuItem::setSelected(bool selected)
{
    // `ProfileCard::render` calls this for each item, so only the rows that really change are
    // repainted.
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

QColor ProfileMenuItem::iconColor() const
{
    return m_selected ? AppColors::yellow0A : AppColors::white;
}

QColor ProfileMenuItem::labelColor() const
{
    return m_selected ? AppColors::yellow0A : AppColors::white70;
}

QSize ProfileMenuItem::sizeHint() const
{
    // Measured with the font used for painting, not the widget's own. A label 80 wide gives 2 * 12
    // + 24 + 12 + 80 = 140.
    const int labelWidth = QFontMetrics(regular14Style()).horizontalAdvance(text());
    return {2 * sidePadding + iconExtent + iconGap + labelWidth, itemHeight};
}

void ProfileMenuItem::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void ProfileMenuItem::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void ProfileMenuItem::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_hovered || isDown() || hasFocus()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppColors::white12);
        painter.drawRoundedRect(QRectF(rect()), hoverRadius, hoverRadius);
    }
    // Laid out from the start edge (the right in a right-to-left page).
    const QRect iconBox = QStyle::visualRect(layoutDirection(), rect(),
                                             QRect(sidePadding, (height() - iconExtent) / 2, iconExtent, iconExtent));
    painter.drawPixmap(iconBox, svgPixmap(m_icon, iconBox.size(), iconColor(), devicePixelRatioF()));
    // In a row 300 wide the text starts at 48 and gets 300 - 48 - 12 = 240. Mirrored for
    // right-to-left, its box starts at 12 and the icon's at 264.
    const int textStart = sidePadding + iconExtent + iconGap;
    // `qMax` keeps the width from going negative in a row narrower than 60.
    const QRect textBox = QStyle::visualRect(layoutDirection(), rect(),
                                             QRect(textStart, 0, qMax(0, width() - textStart - sidePadding), height()));
    painter.setFont(regular14Style());
    painter.setPen(labelColor());
    const QString shown = QFontMetrics(regular14Style()).elidedText(text(), Qt::ElideRight, textBox.width());
    painter.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeading, shown);
}

} // namespace tavora::profile
