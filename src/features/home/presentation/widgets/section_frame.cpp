/*
 * Lays out the common column of a feed section: the constructor builds the gap, the header and the
 * space under it, and a derived view then hands over its row through setRow. From there on the
 * row's height is worked out again on every resize. The header action and the item taps both ask
 * the section rules for a route and open it only when there is one.
 */
#include "features/home/presentation/widgets/section_frame.h"

#include "features/home/presentation/widgets/open_route.h"
#include "widgets/common.h"
#include "widgets/plain_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace tavora::style;
using namespace tavora::widgets;

namespace tavora::home {

using namespace Qt::StringLiterals;
namespace S = SectionSizes;

// The body reads m_section, because `section` has already been moved from.
SectionFrame::SectionFrame(SectionViewKind kind, IndexModel section, QWidget* parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_section(std::move(section))
{
    setLayoutDirection(Qt::RightToLeft);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addSpacing(S::topGap);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(AppSizes::pagePadding, 0, AppSizes::pagePadding, 0);
    m_title = plainLabel(m_section.title.value_or(QString()), this);
    m_title->setFont(bold14Style());
    m_title->setStyleSheet(u"color: white;"_s);
    m_title->setMinimumHeight(S::seeAllHeight);
    header->addWidget(m_title);
    header->addStretch(1);
    // The route is worked out once, here. Without one no button is made and seeAllButton() stays
    // null.
    if (const auto route = seeAllRoute(kind, m_section)) {
        const RouteCall call = *route;
        m_seeAll = button({.color = AppColors::black12,
                           .onTap = [call] { openRoute(call); },
                           .text = u"مشاهده همه"_s,
                           .height = S::seeAllHeight,
                           .width = S::seeAllWidth,
                           .borderColor = AppColors::yellow0A,
                           .borderWidth = S::seeAllBorder,
                           .textColor = AppColors::yellow0A},
                          this);
        header->addWidget(m_seeAll);
    }
    column->addLayout(header);
    column->addSpacing(S::headerRowGap);
}

// Meant to be called once per frame: a second call would add another row and gap below the first.
// The cast holds because the constructor installs a QVBoxLayout.
void SectionFrame::setRow(CardRowView* row, qreal widthToHeight, std::optional<int> fixedHeight)
{
    m_row = row;
    m_ratio = widthToHeight;
    m_fixedHeight = fixedHeight;
    auto* column = static_cast<QVBoxLayout*>(layout());
    row->setParent(this);
    column->addWidget(row);
    column->addSpacing(S::bottomGap);
    applyRowHeight();
}

void SectionFrame::hideTitle()
{
    // Only the text goes; the label keeps its minimum height, so the header still takes its 40
    // units.
    m_title->clear();
}

void SectionFrame::tapItem(int index)
{
    if (const auto route = itemRoute(m_kind, m_section, index))
        openRoute(*route);
}

void SectionFrame::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    applyRowHeight();
}

void SectionFrame::applyRowHeight()
{
    // A resize can arrive before setRow has given the frame a row.
    if (!m_row)
        return;
    const int width = qMax(1, this->width());
    // With a ratio of 6, a frame 1200 wide gives a row 200 high. The lower bound of 1 keeps a very
    // narrow frame from asking for a zero height.
    const int height = m_fixedHeight ? *m_fixedHeight : qMax(1, qRound(width / m_ratio));
    // The minimum is compared too, since a row may happen to have the right height without being
    // fixed to it. Skipping equal values avoids needless layout passes.
    if (m_row->height() != height || m_row->minimumHeight() != height) {
        m_row->setFixedHeight(height);
        m_row->setRowHeight(height);
    }
}

} // namespace tavora::home
