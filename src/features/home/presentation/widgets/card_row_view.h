#pragma once

#include <QAbstractListModel>
#include <QListView>
#include <QSize>
#include <functional>

class CardPictures;

// A lazily painted, horizontally scrolling row (or a grid of several rows) of cards. Only the
// cards in sight are painted, so only their pictures are requested; a row of thousands of
// items costs no more than the few on screen. Items start at the right (right to left).
// Dragging with the mouse scrolls it; a click without a drag is a tap on the item under it.
class CardRowView : public QListView {
    Q_OBJECT
public:
    using PaintItem = std::function<void(QPainter&, const QRect& cell, int index, CardPictures&)>;
    using TapItem = std::function<void(int index, const QRect& cell, const QPoint& pos)>;
    using CellWidth = std::function<int(int index, int height)>;
    using CellExtraHeight = std::function<int(int index)>;

    CardRowView(int count, PaintItem paint, TapItem tap, QWidget* parent = nullptr);

    // The view's height: each of its rows of cells gets an equal share.
    void setRowHeight(int height);
    // The width of item `index` for cells `height` high (the default: square cells).
    void setCellWidths(CellWidth cellWidth) { m_cellWidth = std::move(cellWidth); }
    // Lays the items out in `rows` rows that fill column by column (first column top to
    // bottom, then the next).
    void setGrid(int rows);
    int rows() const { return m_rows; }

    QSize cellSize(int index) const;
    int count() const { return m_count; }
    // The number of items grew or shrank (items are added at the end).
    void setCount(int count);
    // Cells `height` high exactly (a grid that scrolls vertically sets its own cell height).
    void setCellHeight(int height);
    // Adds `extra(index)` to the height of item `index` (the padding a grid keeps above its
    // first row and below its last, which scrolls with the cards).
    void setCellExtraHeight(CellExtraHeight extra);
    CardPictures* pictures() const { return m_pictures; }
    // Paints item `index` (the delegate calls it).
    void paintItem(QPainter& painter, const QRect& cell, int index) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    int m_count;
    PaintItem m_paint;
    TapItem m_tap;
    CellWidth m_cellWidth;
    CellExtraHeight m_cellExtra;
    int m_cellHeight = 0;
    int m_rows = 1;
    CardPictures* m_pictures;
    QPoint m_pressPos;
    int m_pressScroll = 0;
    bool m_pressed = false;
    bool m_dragging = false;
};
