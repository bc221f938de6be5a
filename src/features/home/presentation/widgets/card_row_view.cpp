#include "features/home/presentation/widgets/card_row_view.h"

#include "core/widgets/movie_style_widget_pictures.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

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
    QVariant data(const QModelIndex&, int) const override { return {}; }

private:
    int m_count;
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

constexpr int dragThreshold = 6;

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
    setFocusPolicy(Qt::NoFocus);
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

void CardRowView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QListView::mousePressEvent(event);
    m_pressed = true;
    m_dragging = false;
    m_pressPos = event->position().toPoint();
    m_pressScroll = horizontalScrollBar()->value();
}

void CardRowView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed)
        return;
    const int dx = event->position().toPoint().x() - m_pressPos.x();
    if (!m_dragging && qAbs(dx) > dragThreshold)
        m_dragging = true;
    if (m_dragging) {
        // In a right-to-left view the scroll bar runs the other way.
        const int direction = isRightToLeft() ? 1 : -1;
        horizontalScrollBar()->setValue(m_pressScroll + direction * dx);
    }
}

void CardRowView::mouseReleaseEvent(QMouseEvent* event)
{
    const bool wasTap = m_pressed && !m_dragging && event->button() == Qt::LeftButton;
    m_pressed = false;
    m_dragging = false;
    if (!wasTap)
        return;
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    if (index.isValid() && m_tap)
        m_tap(index.row(), visualRect(index), pos);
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
