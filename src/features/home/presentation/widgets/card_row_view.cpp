#include "features/home/presentation/widgets/card_row_view.h"

#include "widgets/drag_scroll.h"
#include "widgets/movie_style_widget_pictures.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

using namespace tavora::widgets;

namespace tavora::home {

namespace {

// The row holds no data of its own: the view's owner paints item i from its own records.
class CountModel : public QAbstractListModel {
public:
    CountModel(int count, QObject* parent)
        : QAbstractListModel(parent)
        , m_count(count)
    {
    }
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : m_count; }
    void setCount(int count)
    {
        if (count > m_count) {
            beginInsertRows({}, m_count, count - 1);
            m_count = count;
            endInsertRows();
        } else if (count < m_count) {
            beginResetModel();
            m_count = count;
            endResetModel();
        }
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if ((role != Qt::DisplayRole && role != Qt::AccessibleTextRole) || !index.isValid())
            return {};
        const QString name = m_name ? m_name(index.row()) : QString();
        // An item with no name of its own is read by its place in the row.
        return name.isEmpty() ? QStringLiteral("مورد %1").arg(index.row() + 1) : name;
    }
    void setName(CardRowView::ItemName name) { m_name = std::move(name); }

private:
    int m_count;
    CardRowView::ItemName m_name;
};

class CardDelegate : public QStyledItemDelegate {
public:
    explicit CardDelegate(CardRowView* view)
        : QStyledItemDelegate(view)
        , m_view(view)
    {
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter->save();
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        m_view->paintItem(*painter, option.rect, index.row());
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        return m_view->cellSize(index.row());
    }

private:
    CardRowView* m_view;
};

} // namespace

CardRowView::CardRowView(int count, PaintItem paint, TapItem tap, QWidget* parent)
    : QListView(parent)
    , m_count(count)
    , m_paint(std::move(paint))
    , m_tap(std::move(tap))
    , m_pictures(new CardPictures(viewport()))
{
    setModel(new CountModel(count, this));
    setItemDelegate(new CardDelegate(this));
    setLayoutDirection(Qt::RightToLeft);
    setFlow(QListView::LeftToRight);
    setWrapping(false);
    setMovement(QListView::Static);
    setResizeMode(QListView::Fixed);
    setUniformItemSizes(false);
    setSelectionMode(QAbstractItemView::NoSelection);
    // Tab stops at the row; the arrow keys then move inside it.
    setFocusPolicy(Qt::TabFocus);
    setTabKeyNavigation(false);
    setAccessibleName(QStringLiteral("فهرست عنوان ها"));
    enableDragScroll(this);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setMouseTracking(false);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QListView { background: transparent; border: none; }"));
    viewport()->setCursor(Qt::PointingHandCursor);
}

void CardRowView::setRowHeight(int height)
{
    m_cellHeight = height / m_rows;
    scheduleDelayedItemsLayout();
    viewport()->update();
}

void CardRowView::setCount(int count)
{
    m_count = count;
    static_cast<CountModel*>(model())->setCount(count);
}

void CardRowView::setCellHeight(int height)
{
    m_cellHeight = height;
    scheduleDelayedItemsLayout();
    viewport()->update();
}

void CardRowView::setGrid(int rows)
{
    m_rows = qMax(1, rows);
    setFlow(QListView::TopToBottom);
    setWrapping(true);
}

void CardRowView::setCellExtraHeight(CellExtraHeight extra)
{
    m_cellExtra = std::move(extra);
    scheduleDelayedItemsLayout();
    viewport()->update();
}

QSize CardRowView::cellSize(int index) const
{
    const int width = m_cellWidth ? m_cellWidth(index, m_cellHeight) : m_cellHeight;
    const int extra = m_cellExtra ? m_cellExtra(index) : 0;
    return {qMax(1, width), qMax(1, m_cellHeight + extra)};
}

void CardRowView::paintItem(QPainter& painter, const QRect& cell, int index) const
{
    if (m_paint)
        m_paint(painter, cell, index, *m_pictures);
}

void CardRowView::setItemNames(ItemName name)
{
    m_name = name;
    static_cast<CountModel*>(model())->setName(std::move(name));
}

void CardRowView::tapCurrent()
{
    const QModelIndex index = currentIndex();
    if (!index.isValid() || !m_tap)
        return;
    const QRect cell = visualRect(index);
    m_tap(index.row(), cell, cell.center());
}

void CardRowView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QListView::mousePressEvent(event);
    m_pressed = true;
}

void CardRowView::mouseMoveEvent(QMouseEvent*)
{
    // A drag is the shared drag scrolling's; the row only tells taps apart.
}

void CardRowView::mouseReleaseEvent(QMouseEvent* event)
{
    // A press that turned into a drag ends with a release outside the row (no tap).
    const bool wasTap = m_pressed && event->button() == Qt::LeftButton;
    m_pressed = false;
    if (!wasTap)
        return;
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    if (index.isValid() && m_tap)
        m_tap(index.row(), visualRect(index), pos);
}

void CardRowView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        tapCurrent();
        event->accept();
        return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        event->ignore();
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const int dx = event->key() == Qt::Key_Left ? -1 : event->key() == Qt::Key_Right ? 1 : 0;
        const int dy = event->key() == Qt::Key_Up ? -1 : event->key() == Qt::Key_Down ? 1 : 0;
        // At the row's edge the key goes on to the page (Up and Down leave a one-line row).
        if (!moveCurrent(dx, dy))
            event->ignore();
        return;
    }
    case Qt::Key_Home:
    case Qt::Key_End:
        if (m_count > 0) {
            setCurrentIndex(model()->index(event->key() == Qt::Key_Home ? 0 : m_count - 1, 0));
            scrollTo(currentIndex());
        }
        return;
    default:
        break;
    }
    QListView::keyPressEvent(event);
}

bool CardRowView::moveCurrent(int dx, int dy)
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return false;
    // By the items' places on screen, so right to left, rows and grids need no rules of their own.
    const QPoint from = visualRect(current).center();
    int best = -1;
    qint64 bestScore = 0;
    for (int i = 0; i < m_count; ++i) {
        if (i == current.row())
            continue;
        const QPoint to = visualRect(model()->index(i, 0)).center() - from;
        const int along = to.x() * dx + to.y() * dy;
        if (along <= 0)
            continue;
        const int across = qAbs(dx != 0 ? to.y() : to.x());
        if (across > along)
            continue; // more beside than ahead: not in that direction
        const qint64 score = qint64(along) + 4 * qint64(across);
        if (best < 0 || score < bestScore) {
            best = i;
            bestScore = score;
        }
    }
    if (best < 0)
        return false;
    setCurrentIndex(model()->index(best, 0));
    scrollTo(currentIndex());
    return true;
}

void CardRowView::focusInEvent(QFocusEvent* event)
{
    // The first item is current when the row is reached with the keyboard.
    if (!currentIndex().isValid() && m_count > 0)
        setCurrentIndex(model()->index(0, 0));
    QListView::focusInEvent(event);
}

void CardRowView::wheelEvent(QWheelEvent* event)
{
    // A plain vertical wheel scrolls the page, not the row; Shift or a sideways wheel scrolls
    // the row.
    const QPoint delta = event->angleDelta();
    if (delta.x() == 0 && !(event->modifiers() & Qt::ShiftModifier)) {
        event->ignore();
        return;
    }
    const int step = delta.x() != 0 ? delta.x() : delta.y();
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() - step);
    event->accept();
}

} // namespace tavora::home
