/*
 * Runs a paged grid for its subclasses, which supply the fetch, the painting and the tap handling.
 * The route argument, a scroll near the end, a retry and a restart all lead to `getData()`, which
 * raises `page` and sends the fetch off with the current generation number. The answer comes back
 * through `takePage()` or `pageFailed()`, which ignore it when the generation has moved on.
 * `showItems()` then brings the grid's count and loading state in line with the page.
 */
#include "features/home/presentation/page/grid_listing_page.h"

#include "config/router/router.h"
#include "features/home/presentation/widgets/paged_fetch.h"
#include "widgets/common.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <optional>

using namespace tavora::routing;
using namespace tavora::style;
using namespace tavora::widgets;

namespace tavora::home {

GridListingPage::GridListingPage(const PagedGrid::Shape& shape, QWidget* parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, AppColors::black12);
    setPalette(pal);

    // Both callbacks ask `shownItems()` at the moment of use, so a subclass may swap the list it
    // shows. The range check covers an index from a count the grid was given earlier.
    auto paint = [this](QPainter& painter, const QRect& card, int index, CardPictures& pictures) {
        const QList<Post>& shown = shownItems();
        if (index >= 0 && index < shown.size())
            paintCard(painter, card, shown.at(index), pictures);
    };
    auto tap = [this](int index, const QRect& card, const QPoint& pos) {
        if (index >= 0 && index < shownItems().size())
            tapCard(index, card, pos);
    };
    m_grid = new PagedGrid(shape, paint, tap);
    connect(m_grid, &PagedGrid::nearEnd, this, &GridListingPage::onNearEnd);
    connect(m_grid, &PagedGrid::retryRequested, this, [this] { retry(); });

    auto* body = new QWidget;
    m_column = new QVBoxLayout(body);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_appBar = appBar(QString(), AppColors::black12, [this] { goBack(); });
    m_column->addWidget(m_appBar);
    m_row = new QHBoxLayout;
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);
    m_row->addWidget(m_grid, 1);
    m_column->addLayout(m_row, 1);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(directionality(body, this));
}

void GridListingPage::setRouteArgument(const QVariant& argument)
{
    readArgument(argument);
    m_appBar->setTitle(section.title.value_or(QString()));
    getData();
}

// An argument of another type leaves `section` as it was, and `setRouteArgument()` still asks for
// a page.
void GridListingPage::readArgument(const QVariant& argument)
{
    if (argument.canConvert<IndexModel>())
        section = argument.value<IndexModel>();
}

void GridListingPage::getData()
{
    loading = true;
    page += 1;
    showItems();
    // The optional lets the task be created inside the try block and moved out after it.
    std::optional<QCoro::Task<QList<Post>>> pending;
    try {
        pending.emplace(fetch(page));
    } catch (const std::exception& error) {
        // A fetch that cannot even start (no service registered) fails like a malformed answer.
        qWarning() << "Listing page could not ask for page" << page << ":" << error.what();
        showFailure();
        Q_EMIT pageLoaded();
        return;
    }
    deliverPage(QPointer<GridListingPage>(this), m_generation, std::move(*pending), &GridListingPage::takePage,
                &GridListingPage::pageFailed);
}

void GridListingPage::takePage(quint64 generation, const QList<Post>& answer)
{
    if (generation != m_generation)
        return; // asked for an older query or list: the newer fetch owns the page now
    items.append(answer);
    loading = false;
    showItems();
    Q_EMIT pageLoaded();
}

void GridListingPage::pageFailed(quint64 generation)
{
    if (generation != m_generation)
        return;
    showFailure();
    Q_EMIT pageLoaded();
}

void GridListingPage::showFailure()
{
    loading = false;
    showItems();
    m_grid->showFailure();
}

void GridListingPage::showItems()
{
    m_grid->setCount(int(shownItems().size()));
    m_grid->setLoading(loading);
}

void GridListingPage::clearFailure()
{
    m_grid->setLoading(true); // a new fetch clears the grid's failure
    m_grid->setLoading(loading);
}

// The generation is raised first, so answers still on their way no longer match. With `page` at 0,
// `getData()` asks for page 1.
void GridListingPage::restart()
{
    dropPending();
    page = 0;
    items.clear();
    getData();
}

void GridListingPage::retry()
{
    // When page 3 failed, `page` goes back to 2 and `getData()` raises it to 3 again.
    page -= 1; // the same page again
    getData();
}

void GridListingPage::goBack()
{
    backRoute();
}

void GridListingPage::onNearEnd()
{
    // After a failure scrolling asks for nothing more, which leaves the next attempt to the retry
    // button.
    if (!loading && pagingAllowed() && !m_grid->showsFailure())
        getData();
}

} // namespace tavora::home
