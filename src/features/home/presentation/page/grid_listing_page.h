#pragma once

#include "config/router/route_page.h"
#include "features/home/data/model/index_model.h"
#include "features/home/presentation/widgets/paged_grid.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

class QPainter;
class QHBoxLayout;
class QVBoxLayout;

namespace tavora::widgets {
class AppBar;
class CardPictures;
} // namespace tavora::widgets

namespace tavora::home {

// What the full-list pages of people, collections, themes and blog entries share: the header
// bar titled with the section, a grid of `items`, and the paged loading of `getData()`.
//
// - The route argument (after the first frame) gives `section`; then page 1 is asked for.
// - Each fetch raises `page` first; the answer is appended to `items`. The next page is asked
//   for whenever the grid is scrolled to within 100 of its end and nothing is loading.
// - `restart()` starts again from page 1 with an empty list; answers of fetches made before
//   it are dropped, so an older, slower answer never lands in the newer list.
// - A fetch that fails other than by a service failure (the overall time-out, a malformed
//   answer) ends loading and the grid offers to ask for the same page again.
class GridListingPage : public QWidget, public routing::RouteArgumentReceiver {
    Q_OBJECT
public:
    IndexModel section;
    QList<Post> items;
    bool loading = false;
    int page = 0; // the last page asked for

    void setRouteArgument(const QVariant& argument) override;

    // Loads the next page.
    void getData();

    [[nodiscard]] widgets::AppBar* appBarWidget() const { return m_appBar; }
    [[nodiscard]] PagedGrid* pagedGrid() const { return m_grid; }
    [[nodiscard]] CardRowView* grid() const { return m_grid->view(); }

Q_SIGNALS:
    // A fetch ended: its answer was taken in, or its failure is shown.
    void pageLoaded();

protected:
    GridListingPage(const PagedGrid::Shape& shape, QWidget* parent);

    // Takes the route argument in (the default: the section record itself).
    virtual void readArgument(const QVariant& argument);
    // Asks the service for page `number`.
    virtual QCoro::Task<QList<Post>> fetch(int number) = 0;
    virtual void paintCard(QPainter& painter, const QRect& card, const Post& item, widgets::CardPictures& pictures) = 0;
    // A tap at `pos` inside card `index`'s rectangle `card`.
    virtual void tapCard(int index, const QRect& card, const QPoint& pos) = 0;
    // The entries the grid shows (the default: `items`).
    [[nodiscard]] virtual const QList<Post>& shownItems() const { return items; }
    // Whether scrolling near the end asks for the next page.
    [[nodiscard]] virtual bool pagingAllowed() const { return true; }
    // The failure's retry button (the default: the same page again).
    virtual void retry();
    // The header bar's back button (the default: close the page).
    virtual void goBack();

    // Empties the list, forgets the page number and asks for page 1.
    void restart();
    // Answers of the fetches in flight will be dropped.
    void dropPending() { ++m_generation; }
    [[nodiscard]] quint64 generation() const { return m_generation; }
    // Tells the grid how many entries are shown and whether a fetch is in flight.
    void showItems();
    // Ends loading with the grid's failure and retry button.
    void showFailure();
    // Takes the failure and its retry button away (the list shown is a different one now).
    void clearFailure();

    // The column under the header bar, and in it the row that holds the grid (right to left:
    // index 0 is the right end).
    QVBoxLayout* column() const { return m_column; }
    QHBoxLayout* row() const { return m_row; }

private:
    void takePage(quint64 generation, const QList<Post>& answer);
    void pageFailed(quint64 generation);
    void onNearEnd();

    widgets::AppBar* m_appBar = nullptr;
    PagedGrid* m_grid = nullptr;
    QVBoxLayout* m_column = nullptr;
    QHBoxLayout* m_row = nullptr;
    quint64 m_generation = 0;
};

} // namespace tavora::home
