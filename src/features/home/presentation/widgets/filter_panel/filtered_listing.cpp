/*
 * Holds one query and the posts fetched for it, and gets its data through the two functions in
 * Sources. getData raises the page number and starts a fetch, whose result comes back to
 * receivePage or failPage with the generation it was made for. applyFilter, clearFilter and the
 * settled search timer each update `params` and end in newQuery, which starts over under a new
 * generation. The grid is used without a null check, so buildGrid has to run before the first
 * fetch.
 */
#include "features/home/presentation/widgets/filter_panel/filtered_listing.h"

#include "features/home/presentation/widgets/filter_panel/filter_panel.h"
#include "features/home/presentation/widgets/paged_fetch.h"
#include "features/home/repositories/main_repository.h"
#include "widgets/input_widget/input_widget.h"

#include <QDebug>

#include <cmath>

using namespace tavora::app;
using namespace tavora::style;
using namespace tavora::widgets;

namespace tavora::home {

using namespace Qt::StringLiterals;

// The answers of the filter choices, handed back to a page that may have closed meanwhile.
struct ListingAnswers {
    // Static, with its arguments taken by value: the coroutine keeps copies of them while it
    // waits, and the QPointer turns null if the listing is destroyed meanwhile. That is why `self`
    // is tested after the co_await.
    static QCoro::Task<> terms(QPointer<FilteredListing> self, bool genres, QCoro::Task<QList<FilterItemModel>> pending)
    {
        try {
            QList<FilterItemModel> answer = co_await pending;
            if (self)
                self->receiveTerms(genres, answer);
        } catch (const std::exception& error) {
            // The group stays empty.
            qWarning() << "The filter choices could not be read:" << error.what();
        } catch (...) {
            // Nobody awaits this task, so every exception has to end here.
            qWarning() << "The filter choices could not be read.";
        }
    }
};

FilteredListing::FilteredListing(Sources sources, QWidget* parent)
    : QWidget(parent)
    , m_sources(std::move(sources))
{
    searchTimer = new QTimer(this);
    searchTimer->setSingleShot(true);
    searchTimer->setInterval(searchDelayMs);
    connect(searchTimer, &QTimer::timeout, this, &FilteredListing::searchSettled);
    // Starting a running timer restarts it, so only a pause triggers the search: keys at 0 ms and
    // 600 ms lead to one search at 1600 ms.
    searchBox = InputWidget::input({.hint = u"جستجو"_s,
                                    .fillColor = AppColors::black22,
                                    .onChange = [this](const QString&) { searchTimer->start(); }});
    searchBox->setObjectName(u"searchBox"_s);
}

FilteredListing::~FilteredListing()
{
    searchTimer->stop();
}

// The grid has no parent until the owner puts it in a layout.
void FilteredListing::buildGrid(PagedGrid::Shape shape, CardRowView::PaintItem paint, CardRowView::TapItem tap)
{
    m_grid = new PagedGrid(shape, std::move(paint), std::move(tap));
    connect(m_grid, &PagedGrid::nearEnd, this, &FilteredListing::onNearEnd);
    connect(m_grid, &PagedGrid::retryRequested, this, &FilteredListing::retry);
}

FilterPanel* FilteredListing::buildFilterPanel(QWidget* underSearch)
{
    // The panel keeps a reference to this listing, so it must not outlive it.
    m_panel = new FilterPanel(*this, underSearch);
    return m_panel;
}

void FilteredListing::getDataForFilter()
{
    // The returned tasks are dropped, yet QCoro coroutines run on without them. The two answers
    // may arrive in either order, and each one emits choicesChanged.
    ListingAnswers::terms(QPointer<FilteredListing>(this), true, m_sources.terms(u"genres"_s));
    ListingAnswers::terms(QPointer<FilteredListing>(this), false, m_sources.terms(u"countries"_s));
}

// `params.page` is the page last asked for: after newQuery sets 0, the first fetch is for page 1.
// `loading` is set before the fetch so that onNearEnd does not start a second one.
void FilteredListing::getData()
{
    loading = true;
    params.page += 1;
    m_grid->setLoading(true);
    deliverPage(QPointer<FilteredListing>(this), m_generation, m_sources.posts(params), &FilteredListing::receivePage,
                &FilteredListing::failPage);
}

void FilteredListing::receivePage(quint64 generation, const QList<Post>& answer)
{
    if (generation != m_generation)
        return; // made for an older query
    items.append(answer);
    m_grid->setCount(int(items.size()));
    loading = false;
    m_grid->setLoading(false);
    Q_EMIT pageLoaded();
}

// Posts already fetched stay in place, and `params.page` stays on the failed page until retry.
void FilteredListing::failPage(quint64 generation)
{
    if (generation != m_generation)
        return;
    loading = false;
    m_grid->setLoading(false);
    m_grid->showFailure();
    Q_EMIT pageLoaded();
}

// If page 3 failed, the number goes back to 2 and getData raises it to 3 again.
void FilteredListing::retry()
{
    if (loading)
        return;
    params.page -= 1; // the same page again
    getData();
}

// After a failure scrolling must not fetch, because getData would move on and skip the failed
// page.
void FilteredListing::onNearEnd()
{
    if (!loading && !m_grid->showsFailure())
        getData();
}

void FilteredListing::receiveTerms(bool genres, const QList<FilterItemModel>& answer)
{
    (genres ? genreItems : countryItems) = answer;
    Q_EMIT choicesChanged();
}

void FilteredListing::newQuery()
{
    // Raised first, so that a fetch still running is recognised as old when it answers; newQuery
    // does not wait for it.
    ++m_generation;
    params.page = 0;
    items.clear();
    m_grid->setCount(0);
    getData();
}

void FilteredListing::searchSettled()
{
    // Only the text goes into the query here; choices ticked but not applied stay out of it.
    params.search = searchBox->text().trimmed();
    newQuery();
}

namespace {
// Keeps the list's order and skips a ticked item without an id, as there is nothing to send for
// it.
QStringList selectedIds(const QList<FilterItemModel>& choices)
{
    QStringList ids;
    for (const FilterItemModel& item : choices) {
        if (item.isSelected && item.term_id)
            ids << QString::number(*item.term_id);
    }
    return ids;
}
} // namespace

void FilteredListing::applyFilter()
{
    // Otherwise the pending timer would run the same search a second time.
    searchTimer->stop(); // the search text goes in now
    params.search = searchBox->text().trimmed();
    params.genres = selectedIds(genreItems);
    params.countries = selectedIds(countryItems);
    params.dubble = dubbleQueryValues(dubbleChoice);
    // Both years are always sent, also when the slider was not moved.
    params.minyear = qint64(std::trunc(years.first));
    // Truncation drops the fraction for both years: 1987.6 is sent as 1987.
    params.maxyear = qint64(std::trunc(years.second));
    if (orderChoice)
        params.order = orderValue(*orderChoice);
    newQuery();
}

void FilteredListing::clearFilter()
{
    params.genres.clear();
    params.countries.clear();
    params.dubble.clear();
    params.minyear.reset();
    params.maxyear.reset();
    params.order.reset();
    for (FilterItemModel& item : genreItems)
        item.isSelected = false;
    for (FilterItemModel& item : countryItems)
        item.isSelected = false;
    dubbleChoice = DubbleEnum::all;
    // The same range as the member's initial value in the header; the two must be changed
    // together.
    years = {1950, 2026};
    orderChoice.reset();
    // Runs before newQuery, so whatever an override changes in `params` is part of the new query.
    clearExtra();
    Q_EMIT choicesChanged();
    newQuery();
}

FilteredListing::Sources FilteredListing::fromRepository(MainRepository& repository)
{
    // The repository's calls take their arguments by value, so the tasks they return do not
    // depend on these small functions.
    MainRepository* repo = &repository;
    return {
        [repo](FilterParams query) { return repo->getAllPost(std::move(query)); },
        [repo](QString taxonomy) { return repo->getAllTaxonomy(std::move(taxonomy), qint64(1000), std::nullopt); },
    };
}

} // namespace tavora::home
