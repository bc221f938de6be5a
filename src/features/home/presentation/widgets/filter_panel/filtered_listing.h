#pragma once

#include "core/enums/dubble_enum.h"
#include "core/enums/order_enum.h"
#include "core/params/filter_params.h"
#include "features/home/data/model/filter_item_model.h"
#include "features/home/data/model/index_model.h"
#include "features/home/presentation/widgets/paged_grid.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

namespace tavora::widgets {
class InputBox;
}

namespace tavora::home {

class FilterPanel;
class MainRepository;

// What the filtered listing and the search page share: the query of the next page, the posts
// fetched so far, the paged grid that shows them, and the filter panel's choices (genres,
// countries, dubbing, years, order, the search box) with their apply, clear and debounced
// search. Each of these starts a new query: page 0, an empty list, then the first page.
//
// Every new query also moves on to a new generation; the answer of a fetch made for an older
// one is dropped, and leaves the loading state of the newer fetch alone. A fetch that fails
// with something other than a service failure (the overall time-out, a malformed answer) ends
// the loading state and the grid offers to ask for the same page again.
class FilteredListing : public QWidget {
    Q_OBJECT
public:
    // Where a page of posts and a taxonomy's filter choices come from.
    using FetchPosts = std::function<QCoro::Task<QList<Post>>(app::FilterParams params)>;
    using FetchTerms = std::function<QCoro::Task<QList<FilterItemModel>>(QString taxonomy)>;
    struct Sources {
        FetchPosts posts;
        FetchTerms terms;
    };
    // The catalogue repository's posts and taxonomy terms (up to 1000 of them); `repository`
    // must outlive the listing.
    static Sources fromRepository(MainRepository& repository);

    static constexpr int searchDelayMs = 1000;

    explicit FilteredListing(Sources sources, QWidget* parent = nullptr);
    ~FilteredListing() override;

    app::FilterParams params;
    QList<Post> items;
    bool loading = false;
    QList<FilterItemModel> genreItems;
    QList<FilterItemModel> countryItems;
    bool genresOpen = false;
    bool countriesOpen = false;
    bool dubbleOpen = false;
    bool yearOpen = false;
    bool orderOpen = false;
    app::DubbleEnum dubbleChoice = app::DubbleEnum::all;
    std::pair<double, double> years{1950, 2026};
    std::optional<app::OrderEnum> orderChoice;
    widgets::InputBox* searchBox = nullptr;
    QTimer* searchTimer = nullptr;

    // Asks for the genre and country choices, both at once.
    void getDataForFilter();
    // Asks for the next page of the current query.
    void getData();
    // "اعمال فیلتر": the panel's choices and the search text go into the query.
    void applyFilter();
    // "حذف فیلتر ها": every choice back to its start; the search text stays.
    void clearFilter();
    // Page 0, an empty list, then the first page; answers of older queries are dropped.
    void newQuery();

    [[nodiscard]] PagedGrid* pagedGrid() const { return m_grid; }
    [[nodiscard]] FilterPanel* filterPanel() const { return m_panel; }
    [[nodiscard]] quint64 generation() const { return m_generation; }

Q_SIGNALS:
    // A page of posts (or its failure) has been taken in; tests wait on it.
    void pageLoaded();
    // The genre or country choices arrived, or the choices were cleared.
    void choicesChanged();

protected:
    // Builds the grid (the owner puts it in its layout) and the panel with `underSearch`
    // between the search box and the heading (or none).
    void buildGrid(PagedGrid::Shape shape, CardRowView::PaintItem paint, CardRowView::TapItem tap);
    FilterPanel* buildFilterPanel(QWidget* underSearch = nullptr);
    // What a page adds to clearing, before the new query starts.
    virtual void clearExtra() { }

private:
    friend struct ListingAnswers;
    void receivePage(quint64 generation, const QList<Post>& answer);
    void failPage(quint64 generation);
    void receiveTerms(bool genres, const QList<FilterItemModel>& answer);
    void onNearEnd();
    void retry();
    void searchSettled();

    Sources m_sources;
    PagedGrid* m_grid = nullptr;
    FilterPanel* m_panel = nullptr;
    quint64 m_generation = 0;
};

} // namespace tavora::home
