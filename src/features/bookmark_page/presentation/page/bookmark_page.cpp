/*
 * Runs a paging loop: getData raises the page number and starts a request, whose answer comes back
 * through takePage or pageFailed. Received titles pile up in items, refilter derives m_shown from
 * them for the selected tab, and render pushes the result to the grid. A change to items or
 * selectedTab therefore needs refilter first and render second. The loading flag keeps scrolling
 * and view filling from starting another request while one is open.
 */
#include "features/bookmark_page/presentation/page/bookmark_page.h"

#include "features/bookmark_page/presentation/widgets/bookmark_tab_bar.h"
#include "features/bookmark_page/repositories/bookmark_repository.h"
#include "features/home/data/rules/section_routes.h"
#include "features/home/presentation/widgets/movie_style_widget.h"
#include "features/home/presentation/widgets/open_route.h"
#include "features/home/presentation/widgets/paged_fetch.h"
#include "features/home/presentation/widgets/paged_grid.h"
#include "widgets/common.h"

#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

using namespace tavora::home;
using namespace tavora::style;
using namespace tavora::widgets;

namespace tavora::bookmarks {

using namespace Qt::StringLiterals;

namespace {

constexpr int columns = 8;
constexpr int gap = 10;
constexpr int marginAcross = 24;

} // namespace

BookmarkPage::BookmarkPage(BookmarkRepository& repository, QWidget* parent)
    : QWidget(parent)
    , m_repository(repository)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, AppColors::black12);
    setPalette(pal);

    m_tabBar = new BookmarkTabBar({u"همه"_s, u"فیلم ها"_s, u"سریال ها"_s}, [this](int tab) { selectTab(tab); });

    // Both callbacks take positions in m_shown, not in items: with the series tab selected, index
    // 0 is the first series received.
    auto paint = [this](QPainter& painter, const QRect& card, int index, CardPictures& pictures) {
        if (index >= 0 && index < m_shown.size())
            paintPosterCard(painter, card, PosterCardStyle::vertical, m_shown.at(index), pictures, 0);
    };
    auto tap = [this](int index, const QRect& card, const QPoint& pos) {
        if (posterCardTapArea(PosterCardStyle::vertical, card, 0).contains(pos))
            openTitle(index);
    };
    m_grid = new PagedGrid({.columns = columns,
                            .spacing = gap,
                            .cellRatio = 0.5,
                            .margins = QMargins(marginAcross, 0, marginAcross, marginAcross)},
                           paint, tap);
    connect(m_grid, &PagedGrid::nearEnd, this, &BookmarkPage::onScroll);
    connect(m_grid, &PagedGrid::retryRequested, this, [this] {
        // getData adds one before it asks, so a retry after page 3 failed goes from 3 to 2 and
        // back to 3.
        page -= 1; // the same page again
        getData();
    });

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_tabBar);
    column->addWidget(m_grid, 1);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(directionality(body, this));

    render();
    getData();
}

CardRowView* BookmarkPage::grid() const
{
    return m_grid->view();
}

void BookmarkPage::getData()
{
    // Not tested in getData itself: onScroll and fillView check it before they call, so a new
    // caller has to do the same.
    loading = true;
    page += 1;
    render();
    // The QPointer becomes null if the page is destroyed while the request is still running.
    deliverPage(QPointer<BookmarkPage>(this), quint64(0), m_repository.getBookmark(page), &BookmarkPage::takePage,
                &BookmarkPage::pageFailed);
}

void BookmarkPage::takePage(quint64, const QList<Post>& answer)
{
    // A failed page arrives empty: nothing is appended, and the next page is the following one.
    items.append(answer);
    // Counted before filtering, so 20 received titles still mean a full page when the selected tab
    // admits only two of them.
    m_lastPageSize = int(answer.size());
    loading = false;
    refilter();
    render();
    Q_EMIT pageLoaded();
    scheduleFill();
}

void BookmarkPage::pageFailed(quint64)
{
    // Not a service failure (those give an empty page) but an answer that could not be read.
    loading = false;
    // Zero is below perPage, which stops fillView from asking again by itself; page stays at the
    // failed number for the retry to step back from.
    m_lastPageSize = 0;
    render();
    m_grid->showFailure();
    Q_EMIT pageLoaded();
}

void BookmarkPage::refilter()
{
    m_shown.clear();
    for (const Post& post : std::as_const(items)) {
        // A title without a type becomes an empty string here and so appears only under tab 0.
        const QString type = post.post_type.value_or(QString());
        if (selectedTab == 0 || (selectedTab == 1 && type == u"movies") || (selectedTab == 2 && type == u"series"))
            m_shown.append(post);
    }
}

void BookmarkPage::render()
{
    m_tabBar->setSelected(selectedTab);
    // The indicator only while nothing at all has been received (a tab may show none of it).
    m_grid->setShowsIndicator(items.isEmpty());
    m_grid->setCount(int(m_shown.size()));
    m_grid->setLoading(loading);
}

void BookmarkPage::selectTab(int tab)
{
    if (tab < 0 || tab > 2)
        return;
    selectedTab = tab;
    refilter();
    render();
}

void BookmarkPage::onScroll()
{
    if (!loading && !m_grid->showsFailure())
        getData();
}

void BookmarkPage::openTitle(int index)
{
    if (index < 0 || index >= m_shown.size())
        return;
    const Post& post = m_shown.at(index);
    // A title without an id still opens the route, with an invalid QVariant as its argument.
    openRoute({u"/movie-details"_s, post.id ? QVariant(*post.id) : QVariant()});
}

void BookmarkPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // fillView gives up while the page is hidden, so the check has to be repeated once it is
    // shown.
    scheduleFill();
}

void BookmarkPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    scheduleFill();
}

void BookmarkPage::scheduleFill()
{
    // After the grid has laid the new cells out.
    if (m_fillScheduled)
        return;
    // Several triggers before the timer fires, such as a show and a resize, end in one check. The
    // flag is cleared before fillView runs, so later triggers can schedule another.
    m_fillScheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_fillScheduled = false;
        fillView();
    });
}

void BookmarkPage::fillView()
{
    // Twenty titles make rows of 8, 8 and 4. If all three fit in the window, page 2 is requested;
    // should that bring only 12 titles, filling stops here because 12 is below perPage.
    if (loading || m_lastPageSize < perPage || !isVisible() || m_grid->showsFailure())
        return;
    CardRowView* view = m_grid->view();
    // The scroll bar's range is read next and has to reflect the cells just added, so the layout
    // is done now rather than later.
    view->doItemsLayout();
    if (view->verticalScrollBar()->maximum() > 0)
        return; // the viewer can scroll: the scroll rule takes over
    getData();
}

} // namespace tavora::bookmarks
