#include "features/home/presentation/widgets/paged_grid.h"

#include "widgets/common.h"
#include "widgets/retry_notice.h"
#include "widgets/scroll_bars.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>
#include <QWheelEvent>

using namespace tavora::style;
using namespace tavora::widgets;

namespace tavora::home {

using namespace Qt::StringLiterals;

namespace {

constexpr int loadAhead = 100;

// Cells fill each row; each cell holds its card and, on its left and below, the spacing.
class VerticalCardGrid : public CardRowView {
public:
    VerticalCardGrid(PaintItem paint, TapItem tap, std::function<void()> wheelAtEnd)
        : CardRowView(0, std::move(paint), std::move(tap))
        , m_wheelAtEnd(std::move(wheelAtEnd))
    {
        setFlow(QListView::LeftToRight);
        setWrapping(true);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }

    std::function<void()> relayout;

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        CardRowView::resizeEvent(event);
        if (relayout)
            relayout();
    }
    void wheelEvent(QWheelEvent* event) override
    {
        QListView::wheelEvent(event);
        const QScrollBar* bar = verticalScrollBar();
        if (event->angleDelta().y() < 0 && bar->value() == bar->maximum() && m_wheelAtEnd)
            m_wheelAtEnd();
    }

private:
    std::function<void()> m_wheelAtEnd;
};

} // namespace

PagedGrid::PagedGrid(Shape shape, CardRowView::PaintItem paint, CardRowView::TapItem tap, QWidget* parent)
    : QWidget(parent)
    , m_shape(shape)
    , m_stack(new QStackedWidget)
    , m_indicator(new QWidget)
    , m_failure(retryNotice(readFailedText(), [this] { Q_EMIT retryRequested(); }))
    , m_gridPage(new QWidget)
    , m_empty(new QWidget)
{
    // The owner paints and taps the card; the spacing around it is the grid's.
    auto paintCard = [this, paint = std::move(paint)](QPainter& painter, const QRect& cell, int index,
                                                      CardPictures& pictures) {
        paint(painter, cardIn(cell, index), index, pictures);
    };
    auto tapCard = [this, tap = std::move(tap)](int index, const QRect& cell, const QPoint& pos) {
        const QRect card = cardIn(cell, index);
        if (card.contains(pos))
            tap(index, card, pos);
    };
    auto* grid = new VerticalCardGrid(paintCard, tapCard, [this] { Q_EMIT nearEnd(); });
    grid->relayout = [this] { updateCells(); };
    // The grid's top and bottom padding scroll with the cards, so the cards run to the page's
    // edge while scrolling instead of stopping at a hard line above it.
    grid->setCellExtraHeight([this](int index) { return topPadding(index) + bottomPadding(index); });
    m_view = grid;
    styleScrollBars(m_view);
    connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, this, &PagedGrid::checkNearEnd);

    auto* gridBox = new QVBoxLayout(m_gridPage);
    gridBox->addWidget(m_view, 1);
    // A later page that failed keeps the grid and offers its retry below it.
    m_failureBar = new QWidget(m_gridPage);
    auto* barRow = new QHBoxLayout(m_failureBar);
    barRow->setContentsMargins(0, 8, 0, 0);
    auto* barMessage = new QLabel(u"صفحه بعد دریافت نشد."_s, m_failureBar);
    barMessage->setFont(regular14Style());
    barMessage->setStyleSheet(u"color: white;"_s);
    barRow->addStretch(1);
    barRow->addWidget(barMessage);
    barRow->addSpacing(12);
    barRow->addWidget(button({.color = AppColors::yellow0A,
                              .onTap = [this] { Q_EMIT retryRequested(); },
                              .text = u"تلاش دوباره"_s,
                              .height = 36,
                              .width = 120,
                              .textColor = AppColors::black12},
                             m_failureBar));
    barRow->addStretch(1);
    m_failureBar->hide();
    gridBox->addWidget(m_failureBar);

    auto* indicatorBox = new QVBoxLayout(m_indicator);
    indicatorBox->addWidget(widgets::loading(), 0, Qt::AlignCenter);

    auto* emptyBox = new QVBoxLayout(m_empty);
    auto* emptyMessage = new QLabel(u"موردی یافت نشد."_s, m_empty);
    emptyMessage->setObjectName(u"emptyMessage"_s);
    emptyMessage->setFont(regular14Style());
    emptyMessage->setStyleSheet(u"color: rgba(255, 255, 255, 138);"_s);
    emptyBox->addWidget(emptyMessage, 0, Qt::AlignCenter);

    m_stack->addWidget(m_gridPage);
    m_stack->addWidget(m_empty);
    m_stack->addWidget(m_indicator);
    m_stack->addWidget(m_failure);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_stack);
    setShape(shape);
}

void PagedGrid::setShape(const Shape& shape)
{
    m_shape = shape;
    const QMargins& m = shape.margins;
    // The leftmost card's spacing is part of the left margin; the top and bottom margins are
    // padding inside the scrolled cells (see topPadding, bottomPadding).
    m_gridPage->layout()->setContentsMargins(qMax(0, m.left() - shape.spacing), 0, m.right(), 0);
    updateCells();
}

int PagedGrid::topPadding(int index) const
{
    return index < qMax(1, m_shape.columns) ? m_shape.margins.top() : 0;
}

int PagedGrid::bottomPadding(int index) const
{
    const int columns = qMax(1, m_shape.columns);
    const int lastRowStart = (qMax(1, count()) - 1) / columns * columns;
    // The last row's own spacing below it counts towards the bottom margin.
    return index >= lastRowStart ? qMax(0, m_shape.margins.bottom() - m_shape.spacing) : 0;
}

QRect PagedGrid::cardIn(const QRect& cell, int index) const
{
    return cell.adjusted(m_shape.spacing, topPadding(index), 0, -m_shape.spacing - bottomPadding(index));
}

void PagedGrid::updateCells()
{
    const int columns = qMax(1, m_shape.columns);
    // A wrapping list view lays its cells out as if its vertical scroll bar were shown whenever
    // one may show: while it is not shown, that room is not the cells' either. (The shared
    // overlay bar turns the view's own bar off, and then nothing is kept for it.)
    const QScrollBar* bar = m_view->verticalScrollBar();
    const bool mayShow = m_view->verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded && !bar->isVisible();
    const int reserved = mayShow ? m_view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, bar) : 0;
    const int cellWidth = qMax(1, (m_view->viewport()->width() - reserved - 1) / columns);
    const int cardWidth = qMax(1, cellWidth - m_shape.spacing);
    const int cardHeight = int(cardWidth / qMax(0.01, m_shape.cellRatio)) + m_shape.extraHeight;
    m_view->setCellWidths([cellWidth](int, int) { return cellWidth; });
    m_view->setCellHeight(cardHeight + m_shape.spacing);
}

QRect PagedGrid::cardRect(int index) const
{
    const QRect cell = m_view->visualRect(m_view->model()->index(index, 0));
    return cardIn(cell, index);
}

void PagedGrid::setCount(int count)
{
    m_view->setCount(count);
    // The last row moved: the padding below it goes with it.
    updateCells();
    updateState();
}

void PagedGrid::setLoading(bool loading)
{
    m_loading = loading;
    if (loading)
        m_failed = false;
    else
        m_settled = true;
    updateState();
}

void PagedGrid::setShowsIndicator(bool shows)
{
    m_showsIndicator = shows;
    updateState();
}

void PagedGrid::showFailure()
{
    m_failed = true;
    updateState();
}

bool PagedGrid::showsFailure() const
{
    return m_failed;
}

bool PagedGrid::showsEmpty() const
{
    return m_stack->currentWidget() == m_empty;
}

bool PagedGrid::showsIndicator() const
{
    return m_stack->currentWidget() == m_indicator;
}

void PagedGrid::updateState()
{
    m_failureBar->setVisible(m_failed && count() > 0);
    if (m_failed && count() == 0)
        m_stack->setCurrentWidget(m_failure);
    else if (m_loading && m_showsIndicator && count() == 0)
        m_stack->setCurrentWidget(m_indicator);
    else if (!m_loading && !m_failed && m_settled && count() == 0)
        m_stack->setCurrentWidget(m_empty);
    else
        m_stack->setCurrentWidget(m_gridPage);
}

void PagedGrid::checkNearEnd()
{
    const QScrollBar* bar = m_view->verticalScrollBar();
    if (bar->maximum() - bar->value() < loadAhead)
        Q_EMIT nearEnd();
}

} // namespace tavora::home
