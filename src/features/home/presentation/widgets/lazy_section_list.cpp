/*
 * Fills a scroll area with one placeholder box for each section and swaps real views in as they
 * come near the visible part. Scrolling, range changes, resizing, showing and a new set of views
 * all lead to buildVisible, which skips slots already built, so it can run any number of times.
 * Once built, a view stays until setViews replaces the whole list.
 */
#include "features/home/presentation/widgets/lazy_section_list.h"

#include "core/style/app_colors.h"
#include "widgets/scroll_bars.h"

#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

using namespace tavora::widgets;

namespace tavora::home {

LazySectionList::LazySectionList(QWidget* parent)
    : QScrollArea(parent)
    , m_content(new QWidget)
    , m_column(new QVBoxLayout(m_content))
{
    setLayoutDirection(Qt::RightToLeft);
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    styleScrollBars(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    // The stretch stays last and takes up spare height, which keeps short lists at the top.
    // setViews inserts before it.
    m_column->addStretch(1);
    setWidget(m_content);
    viewport()->setAutoFillBackground(false);
    m_content->setAutoFillBackground(false);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &LazySectionList::buildVisible);
    // A built view can differ in height from its estimate, which changes the range and may bring
    // further boxes within reach.
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, &LazySectionList::buildVisible);
}

void LazySectionList::setViews(const QList<SectionView>& views)
{
    // A built view is a child of its holder and is deleted with it.
    for (const Slot& slot : m_slots)
        delete slot.holder;
    m_slots.clear();
    const int width = qMax(1, viewport()->width());
    for (const SectionView& view : views) {
        auto* holder = new QWidget(m_content);
        auto* box = new QVBoxLayout(holder);
        box->setContentsMargins(0, 0, 0, 0);
        holder->setMinimumHeight(view.estimatedHeight(width));
        m_column->insertWidget(m_column->count() - 1, holder);
        m_slots.append({view, holder, nullptr});
    }
    // Waits for the event loop, so the new boxes can be laid out first; the call is dropped if the
    // list is destroyed before then.
    QTimer::singleShot(0, this, &LazySectionList::buildVisible);
}

QWidget* LazySectionList::builtView(int index) const
{
    return index >= 0 && index < m_slots.size() ? m_slots.at(index).built : nullptr;
}

void LazySectionList::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    buildVisible();
}

void LazySectionList::showEvent(QShowEvent* event)
{
    QScrollArea::showEvent(event);
    buildVisible();
}

void LazySectionList::buildVisible()
{
    // Brings the boxes' positions up to date before they are compared below.
    m_column->activate();
    const int top = verticalScrollBar()->value();
    const int reach = viewport()->height();
    // One screen above to one below: scrolled to 1000 with a height of 600, this covers 400 to
    // 2200.
    const QRect sight(0, top - reach, m_content->width(), reach * 3);
    for (Slot& slot : m_slots) {
        if (slot.built || !sight.intersects(slot.holder->geometry()))
            continue;
        slot.built = slot.view.build();
        // Drops the estimate, so that the view's own size decides the height.
        slot.holder->setMinimumHeight(0);
        slot.holder->layout()->addWidget(slot.built);
    }
}

} // namespace tavora::home
