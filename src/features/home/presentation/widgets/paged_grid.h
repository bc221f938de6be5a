#pragma once

#include "features/home/presentation/widgets/card_row_view.h"

#include <QMargins>
#include <QWidget>

class QStackedWidget;

namespace tavora::home {

// The grid of the paged listing pages (titles, people, collections, categories): a vertically
// scrolling, lazily painted grid of cards in four states: the loading indicator while the
// first page is on its way, the grid, a short note when nothing was found, and a short message
// with a retry button when a page could not be read at all. Its owner keeps the items and the page number; the grid tells it when the
// user has scrolled to within 100 units of the end.
class PagedGrid : public QWidget {
    Q_OBJECT
public:
    struct Shape {
        int columns = 6;
        int spacing = 12;      // between cards, both ways
        qreal cellRatio = 0.5; // width : height of a card
        int extraHeight = 0;   // added below each card (a caption under a square picture)
        QMargins margins;      // around the grid
    };

    // `paint` and `tap` receive the card's own rectangle (the spacing left out).
    PagedGrid(Shape shape, CardRowView::PaintItem paint, CardRowView::TapItem tap, QWidget* parent = nullptr);

    void setShape(const Shape& shape);
    const Shape& shape() const { return m_shape; }

    // The number of items grew (a page arrived) or was reset (a new query).
    void setCount(int count);
    int count() const { return m_view->count(); }

    // While loading with no items, the loading indicator stands in the grid's place (when the
    // page shows one at all).
    void setLoading(bool loading);
    void setShowsIndicator(bool shows);
    // A page could not be read: the message and the retry button replace an empty grid, or
    // stand below the cards already shown, until the next setLoading(true).
    void showFailure();
    bool showsFailure() const;
    bool showsIndicator() const;
    // A fetch ended and there is nothing to show: "موردی یافت نشد." stands in the grid's place.
    bool showsEmpty() const;

    CardRowView* view() const { return m_view; }
    // The card rectangle of item `index` in the view's viewport (tests, taps).
    QRect cardRect(int index) const;

Q_SIGNALS:
    // Scrolled to within 100 units of the end (or the wheel turned on at the end).
    void nearEnd();
    void retryRequested();

private:
    void updateCells();
    // The card inside cell `index`: the spacing on its left and below, and the grid's top and
    // bottom padding on the first and last rows, left out.
    QRect cardIn(const QRect& cell, int index) const;
    int topPadding(int index) const;
    int bottomPadding(int index) const;
    void updateState();
    void checkNearEnd();

    Shape m_shape;
    CardRowView* m_view;
    QStackedWidget* m_stack;
    QWidget* m_indicator;
    QWidget* m_failure;
    QWidget* m_gridPage;
    QWidget* m_failureBar;
    QWidget* m_empty;
    bool m_loading = false;
    bool m_showsIndicator = true;
    bool m_failed = false;
    bool m_settled = false; // a fetch has ended since the grid was made
};

} // namespace tavora::home
