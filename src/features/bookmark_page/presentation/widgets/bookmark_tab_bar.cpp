/*
 * Draws the tabs by hand and reports clicks without changing the selection: the owner receives the
 * index through onSelect and has to call setSelected, which hands the state to each tab for
 * repainting. The sizeHint and paintEvent methods rely on the same font metrics and constants, so
 * a change to the geometry of one has to be matched in the other.
 */
#include "features/bookmark_page/presentation/widgets/bookmark_tab_bar.h"

#include "core/style/app_styles.h"

#include <QHBoxLayout>
#include <QPainter>

using namespace tavora::style;

namespace tavora::bookmarks {

namespace {

constexpr int barHeight = 75;
constexpr int tabGap = 20;
constexpr int underlineWidth = 30;
constexpr int underlineHeight = 3;
constexpr int labelUnderlineGap = 6;
// The alpha byte 0x99 is 153 of 255, which makes the white 60 % opaque.
constexpr QColor dimWhite = AppColors::argb(0x99FFFFFF);

} // namespace

UnderlinedTab::UnderlinedTab(const QString& text, QWidget* parent)
    : QAbstractButton(parent)
{
    setText(text);
    setFont(bold14Style());
    setCursor(Qt::PointingHandCursor);
    // Keeps each tab at its sizeHint, leaving spare width to the stretches at both ends of the
    // row.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void UnderlinedTab::setSelected(bool selected)
{
    m_selected = selected;
    update();
}

QColor UnderlinedTab::textColor() const
{
    return m_selected ? AppColors::white : dimWhite;
}

QColor UnderlinedTab::underlineColor() const
{
    return m_selected ? AppColors::yellow0A : AppColors::transparent;
}

QSize UnderlinedTab::sizeHint() const
{
    const QFontMetrics metrics(font());
    // A label 20 wide gives 24 and is raised to the underline's 30; one 60 wide gives 64. The
    // height adds 6 + 3 to that of the font.
    return {qMax(underlineWidth, metrics.horizontalAdvance(text()) + 4),
            metrics.height() + labelUnderlineGap + underlineHeight};
}

void UnderlinedTab::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics metrics(font());
    const int textHeight = metrics.height();
    painter.setFont(font());
    painter.setPen(textColor());
    painter.drawText(QRect(0, 0, width(), textHeight), Qt::AlignCenter, text());
    // Centred under the label: a tab 64 wide puts the underline's left edge at 17. Dividing by 2.0
    // keeps the half pixel of an odd remainder.
    const QRectF underline((width() - underlineWidth) / 2.0, textHeight + labelUnderlineGap, underlineWidth,
                           underlineHeight);
    painter.setPen(Qt::NoPen);
    painter.setBrush(underlineColor());
    painter.drawRoundedRect(underline, underlineHeight / 2.0, underlineHeight / 2.0);
}

BookmarkTabBar::BookmarkTabBar(const QStringList& labels, std::function<void(int)> onSelect, QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(barHeight);
    setAttribute(Qt::WA_TranslucentBackground);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(tabGap);
    row->addStretch(1);
    for (int i = 0; i < labels.size(); ++i) {
        auto* tab = new UnderlinedTab(labels[i], this);
        // The index is captured by value, so each tab keeps its own number after the loop has
        // moved on.
        connect(tab, &QAbstractButton::clicked, this, [onSelect, i] {
            if (onSelect)
                onSelect(i);
        });
        row->addWidget(tab, 0, Qt::AlignVCenter);
        m_tabs.append(tab);
    }
    row->addStretch(1);
}

void BookmarkTabBar::setSelected(int index)
{
    // An index that matches no tab leaves all of them unselected.
    for (int i = 0; i < m_tabs.size(); ++i)
        m_tabs[i]->setSelected(i == index);
}

} // namespace tavora::bookmarks
