/*
 * Walks the client's main window from page to page and saves a numbered picture at each stop.
 * runTour waits for the home page, copies its feed sections and then runs the visits strictly one
 * after another, since they share one router, one window and one picture counter. The helpers are
 * coroutines, so widgets may disappear while they wait; guarded pointers are tested again after
 * such waits. A page that cannot be shown is reported and counted, and the tour goes on, but
 * without a home page it ends at once.
 */
#include "tour.h"

#include "config/router/app_router.h"
#include "config/router/router.h"
#include "core/enums/page_name_enum.h"
#include "features/home/data/rules/section_routes.h"
#include "features/home/presentation/page/home_page.h"
#include "features/home/presentation/page/post_details_page/post_details_page.h"
#include "features/home/presentation/page/update_page.h"
#include "features/home/presentation/widgets/daily_post_dialog.h"
#include "features/home/presentation/widgets/daily_post_widget.h"
#include "features/home/presentation/widgets/lazy_section_list.h"
#include "features/home/presentation/widgets/open_route.h"
#include "tour_account.h"
#include "ui/my_app.h"
#include "widgets/side_menu_widget.h"

#include <QCoroTimer>
#include <QDebug>
#include <QPointer>
#include <QScrollBar>

#include <functional>

using namespace tavora::app;
using namespace tavora::home;
using namespace tavora::routing;
using namespace tavora::shell;
using namespace tavora::widgets;

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// The first feed section that `matches`.
const IndexModel* findSection(const QList<IndexModel>& sections, const std::function<bool(const IndexModel&)>& matches)
{
    // The result points into the caller's list, which must stay alive and unchanged while it is
    // used; null means that no section matched.
    for (const IndexModel& section : sections) {
        if (matches(section))
            return &section;
    }
    return nullptr;
}

const IndexModel* sectionOfType(const QList<IndexModel>& sections, const QString& type)
{
    return findSection(sections, [&type](const IndexModel& s) { return s.type == type; });
}

// One page to picture: the name for its file and the route that opens it. An empty route means the
// feed offers nothing to open, which visit() reports instead of skipping silently.
struct Stop {
    QString name;
    std::optional<RouteCall> call;
};

// The pages behind the home sections, with the arguments the section views give them.
QList<Stop> sectionStops(const QList<IndexModel>& sections)
{
    using K = SectionViewKind;
    // Matched on type and taxonomy together, because a plain "category" section need not be the
    // one sorted by order.
    const IndexModel* ordered = findSection(
        sections, [](const IndexModel& s) { return s.type == u"category"_s && s.taxonomy == u"order"_s; });
    const IndexModel* categories = sectionOfType(sections, u"all_category"_s);
    const IndexModel* special = sectionOfType(sections, u"special"_s);
    const IndexModel* themes = sectionOfType(sections, u"mazmon"_s);
    const IndexModel* trailers = sectionOfType(sections, u"trales"_s);
    const IndexModel* collections = sectionOfType(sections, u"collection"_s);
    const IndexModel* youtube = sectionOfType(sections, u"youtube"_s);
    const IndexModel* stars = sectionOfType(sections, u"stars"_s);
    const IndexModel* directors = sectionOfType(sections, u"director"_s);
    const IndexModel* blog = sectionOfType(sections, u"bloger"_s);

    // Both helpers turn a missing section into an empty route, so the list below can name every
    // stop without testing each pointer.
    auto seeAll = [](K kind, const IndexModel* s) { return s ? seeAllRoute(kind, *s) : std::nullopt; };
    // Index 0 opens the first item of the section.
    auto item = [](K kind, const IndexModel* s) { return s ? itemRoute(kind, *s, 0) : std::nullopt; };
    // The order here is the order of the visits and so of the picture numbers. The update notice
    // has a fixed route and does not depend on the feed.
    return {
        {u"see-all-category-by-order"_s, seeAll(K::moive, ordered)},
        {u"see-all-category-tile"_s, item(K::category, categories)},
        {u"see-all-special"_s, seeAll(K::moive, special)},
        {u"see-all-theme"_s, item(K::mazmon, themes)},
        {u"see-all-trailers"_s, seeAll(K::trales, trailers)},
        {u"see-all-collection"_s, item(K::collection, collections)},
        {u"see-all-youtube"_s, item(K::youtube, youtube)},
        {u"actors"_s, seeAll(K::artists, stars)},
        {u"directors"_s, seeAll(K::artists, directors)},
        {u"collections"_s, seeAll(K::collection, collections)},
        {u"themes"_s, seeAll(K::mazmon, themes)},
        {u"blog"_s, seeAll(K::blogger, blog)},
        {u"blog-entry"_s, item(K::blogger, blog)},
        {u"person"_s, item(K::artists, stars)},
        {u"update-notice"_s, RouteCall{u"/update"_s, {}}},
    };
}

// What the visits share: the window, the options, the picture counter and the failures. It lives
// in runTour's coroutine frame, and the visits hold a plain pointer to it, so each must be awaited
// before runTour ends.
class Tour {
public:
    Tour(MyApp* root, TourOptions options)
        : m_root(root)
        , m_options(std::move(options))
    {
    }

    // Counts pictures that could not be saved and pages that could not be shown; anything above
    // zero makes runTour return 1.
    int failures = 0;

    void shot(const QString& name)
    {
        // The counter is padded to two digits so that files sort in tour order: the first picture,
        // "home", becomes "01-home". It rises even when saving fails, so a failed picture leaves a
        // gap in the numbers.
        const QString numbered = u"%1-%2"_s.arg(++m_count, 2, 10, QLatin1Char('0')).arg(name);
        if (!saveShot(m_root, m_options, numbered))
            ++failures;
    }

    // Reports a page that was not reached. It uses up no picture number, so later pictures move up
    // by one.
    void missing(const QString& name, const char* why)
    {
        qWarning().noquote() << "screenshots: no picture of" << name << "-" << why;
        ++failures;
    }

    AppRouter& router() { return m_root->router(); }
    MyApp* root() { return m_root; }
    const TourOptions& options() const { return m_options; }

private:
    MyApp* m_root;
    TourOptions m_options;
    int m_count = 0;
};

// Pushes one page, waits for it, takes its picture and closes it.
QCoro::Task<> visit(Tour* tour, Stop stop)
{
    if (!stop.call) {
        tour->missing(stop.name, "the feed has no such section");
        co_return;
    }
    // Whether the route opened is judged by the router's depth: from 1 it must become exactly 2.
    // Otherwise the visit is reported as missing and no page is closed.
    const int depth = tour->router().depth();
    openRoute(*stop.call);
    if (tour->router().depth() != depth + 1) {
        tour->missing(stop.name, "the route did not open");
        co_return;
    }
    // The update page has a loading state of its own, so it gets up to 30 seconds before the usual
    // settling. If the time runs out, the picture is taken anyway.
    if (auto* notice = qobject_cast<UpdatePage*>(tour->router().currentPage())) {
        QCoro::Task<bool> step = waitUntil([notice] { return !notice->loading; }, 30s);
        co_await step;
    }
    QCoro::Task<> settling = settle(tour->root(), tour->options());
    co_await settling;
    tour->shot(stop.name);
    // Closes the page opened above, so that the next stop starts from the same depth; the pause
    // leaves time for the change.
    backRoute();
    co_await QCoro::sleepFor(300ms);
}

// The title page of the first film of the feed, then its links page.
QCoro::Task<> visitTitle(Tour* tour, QList<IndexModel> sections)
{
    // The section must have posts, because the route below is made from its first item.
    const IndexModel* films = findSection(
        sections, [](const IndexModel& s) { return s.type == u"category"_s && !s.posts.isEmpty(); });
    const std::optional<RouteCall> title = films ? itemRoute(SectionViewKind::moive, *films, 0) : std::nullopt;
    if (!title) {
        tour->missing(u"title"_s, "the feed has no titles");
        co_return;
    }
    openRoute(*title);
    // Becomes null by itself if the page is destroyed during one of the waits below.
    QPointer<PostDetailsPage> page = qobject_cast<PostDetailsPage*>(tour->router().currentPage());
    if (!page) {
        tour->missing(u"title"_s, "the title page did not open");
        co_return;
    }
    // Also ends when the page has gone, instead of waiting out the 30 seconds. The result is not
    // used, because page and record are tested again after the picture.
    QCoro::Task<bool> waiting = waitUntil([page] { return !page || page->details != nullptr; }, 30s);
    co_await waiting;
    QCoro::Task<> settling = settle(tour->root(), tour->options());
    co_await settling;
    tour->shot(u"title"_s);
    if (page && page->details) {
        // The links page is given the record already loaded by the title page, so it can be opened
        // only once that has arrived.
        openRoute({u"/post-link"_s, QVariant::fromValue(page->details)});
        QCoro::Task<> settlingLinks = settle(tour->root(), tour->options());
        co_await settlingLinks;
        tour->shot(u"title-links"_s);
        // Closes the links page alone; the title page beneath it is closed after the if, on both
        // branches.
        backRoute();
    } else {
        tour->missing(u"title-links"_s, "the title's record did not arrive");
    }
    backRoute();
    co_await QCoro::sleepFor(300ms);
}

// Scrolls the home feed to the daily pick and shows each of its dialogs.
QCoro::Task<> visitDailyPick(Tour* tour, QPointer<HomePage> home)
{
    // Stays -1 when the feed has no daily pick. The loop runs to the end, so with several the last
    // one counts. `home` is read only before the first wait, while the caller's check of it still
    // holds.
    int index = -1;
    for (int i = 0; i < home->views.size(); ++i) {
        if (home->views.at(i).kind == SectionViewKind::dailyPost)
            index = i;
    }
    QPointer<LazySectionList> list = home->list();
    // The feed builds each section as it scrolls into sight.
    while (index >= 0 && list && !list->builtView(index) &&
           list->verticalScrollBar()->value() < list->verticalScrollBar()->maximum()) {
        // Moves by half the visible height, 400 pixels in a view of 800, so that no section is
        // jumped over unseen. The loop ends when the section is built, the bottom is reached or
        // the list is gone.
        QScrollBar* bar = list->verticalScrollBar();
        bar->setValue(bar->value() + list->viewport()->height() / 2);
        co_await QCoro::sleepFor(200ms);
    }
    // The built view may be the card itself or a widget around it, so the cast is tried first and
    // then a search among its children.
    QWidget* built = index >= 0 && list ? list->builtView(index) : nullptr;
    QPointer<DailyPostWidget> card = qobject_cast<DailyPostWidget*>(built);
    if (!card && built)
        card = built->findChild<DailyPostWidget*>();
    if (!card) {
        tour->missing(u"daily-pick"_s, "the feed has no daily pick");
        co_return;
    }
    list->ensureWidgetVisible(card, 0, 0);
    // Waits for both the texts and the pick, or for the card to disappear.
    QCoro::Task<bool> waiting = waitUntil([card] { return !card || (card->texts && card->pick); }, 30s);
    co_await waiting;
    QCoro::Task<> settling = settle(tour->root(), tour->options());
    co_await settling;
    tour->shot(u"home-daily-pick"_s);

    // Each picture name goes with the member function that opens its dialog, called on the card
    // below.
    const std::pair<const char*, void (DailyPostWidget::*)()> dialogs[] = {
        {"daily-pick-where-to-go", &DailyPostWidget::showWhereGoDialog},
        {"daily-pick-why-watch", &DailyPostWidget::showMovieDetailsDialog},
        {"daily-pick-not-found", &DailyPostWidget::showNotFoundDialog},
    };
    for (const auto& [name, show] : dialogs) {
        // The card can vanish during the pauses, so it is tested before each dialog.
        if (!card)
            break;
        (card->*show)();
        co_await QCoro::sleepFor(800ms);
        tour->shot(QString::fromLatin1(name));
        // Closes all dialogs of this kind under the window, so that the next picture does not show
        // the previous one.
        for (DailyPostDialog* dialog : tour->root()->findChildren<DailyPostDialog*>())
            dialog->close();
        co_await QCoro::sleepFor(300ms);
    }
    // Back to the top, so later steps find the feed where it began.
    if (list)
        list->verticalScrollBar()->setValue(0);
}

// The side menu's pages, each replacing the history as a tap on the menu does.
QCoro::Task<> visitMenuPages(Tour* tour)
{
    auto* menu = tour->root()->findChild<SideMenuWidget*>();
    if (!menu) {
        tour->missing(u"side menu pages"_s, "the side menu was not found");
        co_return;
    }
    const std::pair<const char*, PageNameEnum> pages[] = {
        {"movies", PageNameEnum::movies},
        {"series", PageNameEnum::series},
        {"categories", PageNameEnum::category},
        {"search", PageNameEnum::search},
        {"download-manager", PageNameEnum::downloadManager},
    };
    for (const auto& [name, member] : pages) {
        // No backRoute() follows: a tap replaces the history, so there is no earlier page to
        // return to.
        menu->tap(member);
        QCoro::Task<> settling = settle(tour->root(), tour->options());
        co_await settling;
        tour->shot(QString::fromLatin1(name));
    }
}

} // namespace

// Runs the whole tour and gives the exit code: 0 when every picture was taken, 1 when some failed
// or the tour stopped early. Standard exceptions thrown on the way are logged here and also give
// 1.
QCoro::Task<int> runTour(MyApp* root, TourOptions options)
{
    Tour tour(root, std::move(options));
    try {
        // Allows two minutes for start-up; reaching the route is not enough, as the current page
        // must also be a HomePage.
        QCoro::Task<bool> opening = waitUntil([] { return currentRoute() == u"/home"_s; }, 120s);
        const bool atHome = co_await opening;
        QPointer<HomePage> home = atHome ? qobject_cast<HomePage*>(tour.router().currentPage()) : nullptr;
        if (!home) {
            qCritical().noquote() << "screenshots: the home page did not open (now at" << currentRoute() << ")";
            co_return 1;
        }
        // A feed still loading after 60 seconds does not stop the tour; whatever is there is
        // pictured. Only a vanished page ends it, which is tested after the settling.
        QCoro::Task<bool> waiting = waitUntil([home] { return !home || !home->loading; }, 60s);
        co_await waiting;
        QCoro::Task<> settling = settle(root, tour.options());
        co_await settling;
        if (!home) {
            qCritical() << "screenshots: the home page closed by itself";
            co_return 1;
        }
        tour.shot(u"home"_s);
        // A copy, because the menu taps and other visits may destroy the home page, while the
        // stops and the title visit still need the sections.
        const QList<IndexModel> sections = home->sections;

        // Comes first among the visits because it scrolls the home page itself, which must still
        // be open.
        QCoro::Task<> dailyPick = visitDailyPick(&tour, home);
        co_await dailyPick;
        for (const Stop& stop : sectionStops(sections)) {
            QCoro::Task<> step = visit(&tour, stop);
            co_await step;
        }
        QCoro::Task<> titlePages = visitTitle(&tour, sections);
        co_await titlePages;
        // Comes after the visits that return to the home page, because the menu taps replace the
        // history they rely on.
        QCoro::Task<> menuPages = visitMenuPages(&tour);
        co_await menuPages;
        // Passes the account pages the same counter and failure count through callbacks. These
        // refer to `tour`, so the visit is awaited before this block ends.
        AccountTour account{.root = root,
                            .options = tour.options(),
                            .shot = [&tour](const QString& name) { tour.shot(name); },
                            .missing = [&tour](const QString& name, const char* why) { tour.missing(name, why); }};
        QCoro::Task<> accountPages = visitAccountPages(account);
        co_await accountPages;
    } catch (const std::exception& error) {
        qCritical() << "screenshots: the tour stopped:" << error.what();
        co_return 1;
    }
    const int code = tour.failures == 0 ? 0 : 1;
    co_return code;
}
