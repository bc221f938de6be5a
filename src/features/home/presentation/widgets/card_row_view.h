#pragma once

#include <QAbstractListModel>
#include <QListView>
#include <QSize>

#include <functional>

namespace tavora::widgets {
class CardPictures;
}

namespace tavora::home {

// A lazily painted, horizontally scrolling row (or a grid of several rows) of cards. Only the
// cards in sight are painted, so only their pictures are requested; a row of thousands of
// items costs no more than the few on screen. Items start at the right (right to left).
// Dragging with the mouse scrolls it (the shared drag scrolling); a click without a drag is a
// tap on the item under it. From the keyboard it is one stop of the Tab chain: the arrow keys
// move between its items and Enter or Space taps the current one. Each item is read to a
// screen reader by the name `setItemNames` gives it.
class CardRowView : public QListView {
    Q_OBJECT
public:
    using PaintItem = std::function<void(QPainter&, const QRect& cell, int index, widgets::CardPictures&)>;
    using TapItem = std::function<void(int index, const QRect& cell, const QPoint& pos)>;
    using CellWidth = std::function<int(int index, int height)>;
    using CellExtraHeight = std::function<int(int index)>;
    using ItemName = std::function<QString(int index)>;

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
    widgets::CardPictures* pictures() const { return m_pictures; }
    // What a screen reader reads for item `index` (a poster's title and year).
    void setItemNames(ItemName name);
    [[nodiscard]] QString itemName(int index) const { return m_name ? m_name(index) : QString(); }
    // Taps the current item, as a click on it would.
    void tapCurrent();
    // Makes current the nearest item on screen in direction (dx, dy) from the current one
    // (what the arrow keys do); false when there is none that way.
    bool moveCurrent(int dx, int dy);
    // Paints item `index` (the delegate calls it).
    void paintItem(QPainter& painter, const QRect& cell, int index) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    int m_count;
    PaintItem m_paint;
    TapItem m_tap;
    CellWidth m_cellWidth;
    CellExtraHeight m_cellExtra;
    ItemName m_name;
    int m_cellHeight = 0;
    int m_rows = 1;
    widgets::CardPictures* m_pictures;
    bool m_pressed = false;
};

} // namespace tavora::home
