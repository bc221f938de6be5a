#pragma once

#include "features/home/data/model/filter_item_model.h"

#include <QCoroTask>
#include <QWidget>

#include <functional>

namespace tavora::home {
class CardRowView;
class MainRepository;
class PagedGrid;
} // namespace tavora::home

namespace tavora::categories {

// The main article categories as a paged grid of tiles, three to a row; a tile opens the
// filtered listing of its category. The next page is asked for whenever the grid is scrolled
// to within 100 units of its end and no page is loading. A page that cannot be read at all (the
// overall time-out, a malformed answer) is offered again with a retry button.
class CategoriesPage : public QWidget {
    Q_OBJECT
public:
    // Where a page of categories comes from.
    using FetchPage = std::function<QCoro::Task<QList<home::FilterItemModel>>(int page)>;
    // The repository's paged list of the main article categories; `repository` must outlive
    // the page.
    static FetchPage fromRepository(home::MainRepository& repository);

    explicit CategoriesPage(FetchPage fetch, QWidget* parent = nullptr);

    QList<home::FilterItemModel> items;
    bool loading = false;
    int page = 0;

    // Loads the next page of categories.
    void getData();
    // What a tap on tile `index` does.
    void openCategory(int index);
    home::CardRowView* grid() const;
    home::PagedGrid* pagedGrid() const { return m_grid; }

    // The section record and term passed to the listing for a category.
    static QVariant listingArguments(const home::FilterItemModel& category);

Q_SIGNALS:
    void pageLoaded();

private:
    void onScroll();
    void appendPage(quint64, const QList<home::FilterItemModel>& answer);
    void pageFailed(quint64);

    FetchPage m_fetch;
    home::PagedGrid* m_grid;
};

} // namespace tavora::categories
