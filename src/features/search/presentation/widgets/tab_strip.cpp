#include "features/search/presentation/widgets/tab_strip.h"

#include "widgets/button.h"

#include <QFontMetrics>

using namespace tavora::widgets;

namespace tavora::search {

namespace {
constexpr int textMargin = 6; // kept on each side of a shrunk tab's text
constexpr int tightGap = 4;   // the gap between tabs when even their texts barely fit
} // namespace

TabStrip::TabStrip(int gap, int height, QWidget* parent)
    : QWidget(parent)
    , m_gap(gap)
    , m_height(height)
{
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TabStrip::addTab(AppButton* tab)
{
    tab->setParent(this);
    m_tabs.append({tab, tab->width()});
    updateGeometry();
    place();
}

int TabStrip::minimumWidthOf(int index) const
{
    const Tab& tab = m_tabs.at(index);
    const int text = QFontMetrics(tab.button->font()).horizontalAdvance(tab.button->buttonText());
    return qMin(tab.natural, text + 2 * textMargin);
}

QSize TabStrip::sizeHint() const
{
    int total = 0;
    for (const Tab& tab : m_tabs)
        total += tab.natural;
    return {total + m_gap * int(qMax<qsizetype>(0, m_tabs.size() - 1)), m_height};
}

QSize TabStrip::minimumSizeHint() const
{
    // The strip never widens its panel: in the narrowest panel the tabs squeeze instead.
    return {0, m_height};
}

void TabStrip::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void TabStrip::place()
{
    if (m_tabs.isEmpty())
        return;
    int natural = 0;
    int least = 0;
    for (int i = 0; i < m_tabs.size(); ++i) {
        natural += m_tabs.at(i).natural;
        least += minimumWidthOf(i);
    }
    const int count = int(m_tabs.size() - 1);
    const int gap = width() >= natural + m_gap * count || width() >= least + m_gap * count ? m_gap : tightGap;
    const int gaps = gap * count;
    // Shrink in proportion when the row is narrower than the tabs' own widths.
    const qreal share = width() >= natural + gaps ? 1.0 : qMax(0.0, qreal(width() - gaps) / natural);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    int x = rtl ? width() : 0;
    for (int i = 0; i < m_tabs.size(); ++i) {
        const Tab& tab = m_tabs.at(i);
        const int w = share >= 1.0 ? tab.natural : qMax(minimumWidthOf(i), int(tab.natural * share));
        tab.button->setFixedWidth(w);
        tab.button->move(rtl ? x - w : x, 0);
        x += rtl ? -(w + gap) : w + gap;
    }
}

} // namespace tavora::search
