// The bookmarks page against the stand-in service: the tabs filter what arrived, pages follow
// the scroll and also fill a window the first page leaves empty, one page at a time, and a tap
// opens the title.
#include "account_fixture.h"
#include "config/router/route_page.h"
#include "config/router/route_table.h"
#include "features/bookmark_page/presentation/page/bookmark_page.h"
#include "features/bookmark_page/presentation/widgets/bookmark_tab_bar.h"
#include "features/bookmark_page/repositories/bookmark_repository.h"
#include "features/home/presentation/widgets/card_row_view.h"
#include "features/home/presentation/widgets/paged_grid.h"
#include "support/router_shell.h"

#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>

using namespace tavora::bookmarks;
using namespace tavora::di;
using namespace tavora::home;
using namespace tavora::routing;
using namespace tavora::style;

using namespace accounttest;
using Json = nlohmann::ordered_json;

namespace {

const QString kWatchList = QStringLiteral("/watch-list");

// A page that only remembers the argument it was opened with.
class RecorderPage : public QLabel, public RouteArgumentReceiver {
public:
    void setRouteArgument(const QVariant& argument) override { received = argument; }
    QVariant received;
};

// `films` films and `series` series as the watch list answers them.
QByteArray watchListAnswer(int films, int series)
{
    Json list = Json::array();
    for (int i = 0; i < films + series; ++i) {
        const bool isSeries = i >= films;
        list.push_back({{"id", (isSeries ? 2000 : 1000) + i},
                        {"post_type", isSeries ? "series" : "movies"},
                        {"title", "T" + std::to_string(i)},
                        {"image", ""}});
    }
    return QByteArray::fromStdString(list.dump());
}

// The page numbers of the watch-list requests received, in order.
QList<int> pagesAsked(AccountService& stand)
{
    QList<int> pages;
    for (const QJsonObject& request : stand.received(kWatchList)) {
        const QString query = request[QStringLiteral("query")].toString();
        if (!query.endsWith(QStringLiteral("&per_page=20")) || !query.startsWith(QStringLiteral("page=")))
            return {-1}; // not the form the service expects
        pages << query.mid(5, query.indexOf(u'&') - 5).toInt();
    }
    return pages;
}

// Lets the page take in what arrived and react to its new size (no time passes).
void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

} // namespace

class BookmarkPageTest : public QObject {
    Q_OBJECT
    std::unique_ptr<AccountService> m_stand;

    // The page alone in a window of `size`, its first page received.
    std::unique_ptr<BookmarkPage> openPage(QSize size)
    {
        auto page = std::make_unique<BookmarkPage>(locator().get<BookmarkRepository>());
        QSignalSpy loaded(page.get(), &BookmarkPage::pageLoaded);
        page->resize(size);
        page->show();
        if (!QTest::qWaitForWindowExposed(page.get()) || !loaded.wait(10000))
            return nullptr;
        settle();
        return page;
    }

    static bool waitUntilIdle(BookmarkPage& page)
    {
        return QTest::qWaitFor(
            [&page] {
                settle();
                return !page.loading;
            },
            10000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_stand = std::make_unique<AccountService>();
        // The demo viewer keeps 20 films and 5 series: two pages.
        QVERIFY(m_stand->signIn(QStringLiteral("demo"), QStringLiteral("demo1234")));
    }

    void init()
    {
        m_stand->service().clearFaults();
        m_stand->service().clearRequests();
    }

    void cleanup() { m_stand->removeAnswer(QStringLiteral("watch-list")); }

    void cleanupTestCase() { m_stand.reset(); }

    // A first page of 20 that fits in the window is followed by page 2 without a scroll;
    // page 2 (5 titles) is the last. The tabs then filter what arrived, without a request.
    void fullPageThatFitsAsksForTheNext()
    {
        auto page = openPage({1000, 1100});
        QVERIFY(page);
        QVERIFY(waitUntilIdle(*page));
        QCOMPARE(pagesAsked(*m_stand), (QList<int>{1, 2}));
        QCOMPARE(page->page, 2);
        QCOMPARE(page->items.size(), 25);
        saveScreenshot(*page, QStringLiteral("bookmarks"));

        const QList<UnderlinedTab*> tabs = page->tabBar()->tabs();
        QCOMPARE(tabs.size(), 3);
        const QList<int> expected = {25, 20, 5};
        for (int tab : {1, 2, 0}) {
            QTest::mouseClick(tabs[tab], Qt::LeftButton, {}, tabs[tab]->rect().center());
            QCOMPARE(page->selectedTab, tab);
            QCOMPARE(page->shownItems().size(), expected[tab]);
            QCOMPARE(page->grid()->count(), expected[tab]);
            for (int other = 0; other < 3; ++other) {
                QCOMPARE(tabs[other]->isSelected(), other == tab);
                QCOMPARE(tabs[other]->underlineColor(), other == tab ? AppColors::yellow0A : AppColors::transparent);
            }
            QCOMPARE(tabs[tab]->textColor(), AppColors::white);
        }
        for (const Post& post : page->items)
            QVERIFY(post.post_type == u"movies" || post.post_type == u"series");
        settle();
        QCOMPARE(pagesAsked(*m_stand), (QList<int>{1, 2}));
        // The tabs sit in a bar 75 high, in reading order from the right.
        QCOMPARE(page->tabBar()->height(), 75);
        QVERIFY(tabs[0]->mapTo(page.get(), QPoint()).x() > tabs[2]->mapTo(page.get(), QPoint()).x());
    }

    // A short first page is the whole list: nothing more is asked for.
    void shortFirstPageIsTheLast()
    {
        m_stand->answerWith(QStringLiteral("watch-list"), watchListAnswer(5, 2));
        auto page = openPage({1000, 1000});
        QVERIFY(page);
        QVERIFY(!page->loading);
        QCOMPARE(page->items.size(), 7);
        QCOMPARE(page->page, 1);
        QCOMPARE(pagesAsked(*m_stand), QList<int>{1});
    }

    // When the first page fills the window, the next one waits for the scroll to come within
    // 100 of the end; while a page is on its way no other is asked for.
    void pagesFollowTheScroll()
    {
        QVERIFY(m_stand->service().setFault(kApi + kWatchList, QStringLiteral("delay:300")));
        BookmarkPage page(locator().get<BookmarkRepository>());
        QSignalSpy loaded(&page, &BookmarkPage::pageLoaded);
        page.resize(1000, 500);
        page.show();
        QVERIFY(page.loading);
        QVERIFY(page.pagedGrid()->showsIndicator());
        page.onScroll();
        Q_EMIT page.pagedGrid()->nearEnd();
        QCOMPARE(page.page, 1);
        QVERIFY(loaded.wait(10000));
        settle();
        QVERIFY(!page.loading);
        QVERIFY(!page.pagedGrid()->showsIndicator());
        QCOMPARE(page.items.size(), 20);
        QCOMPARE(pagesAsked(*m_stand), QList<int>{1});

        QScrollBar* bar = page.grid()->verticalScrollBar();
        QVERIFY(bar->maximum() > 200);
        bar->setValue(bar->maximum() - 150);
        QCOMPARE(page.page, 1);
        bar->setValue(bar->maximum() - 50);
        QCOMPARE(page.page, 2);
        QVERIFY(page.loading);
        bar->setValue(bar->maximum());
        page.onScroll();
        QCOMPARE(page.page, 2);
        QVERIFY(loaded.wait(10000));
        QCOMPARE(page.items.size(), 25);
        QCOMPARE(pagesAsked(*m_stand), (QList<int>{1, 2}));
    }

    // A failed page appends nothing; the next scroll asks for the page after it.
    void failedPageAppendsNothing()
    {
        QVERIFY(m_stand->service().setFault(kApi + kWatchList, QStringLiteral("status:500")));
        auto page = openPage({1000, 1000});
        QVERIFY(page);
        QVERIFY(!page->loading);
        QVERIFY(page->items.isEmpty());
        QCOMPARE(page->grid()->count(), 0);
        QVERIFY(!page->pagedGrid()->showsIndicator());
        QCOMPARE(pagesAsked(*m_stand), QList<int>{1});

        m_stand->service().clearFaults();
        QSignalSpy loaded(page.get(), &BookmarkPage::pageLoaded);
        page->onScroll();
        QVERIFY(loaded.wait(10000));
        QCOMPARE(pagesAsked(*m_stand), (QList<int>{1, 2}));
        QCOMPARE(page->items.size(), 5); // the demo list's second page
    }

    // "/bookmark" opens the page; a tap on a poster opens its title, under the tab shown.
    void tapOpensTheTitle()
    {
        const RouteDefinition* route = findRoute(QStringLiteral("/bookmark"));
        QVERIFY(route);
        QList<RouteDefinition> routes{*route};
        routes.append({QStringLiteral("/movie-details"), false, [] { return new RecorderPage; }});
        testsupport::RouterShell shell(routes, {1000, 1000});
        shell.router.replaceAll(QStringLiteral("/bookmark"));
        shell.window.show();
        auto* page = qobject_cast<BookmarkPage*>(shell.router.currentPage());
        QVERIFY(page);
        QVERIFY(QTest::qWaitForWindowExposed(&shell.window));
        QVERIFY(QTest::qWaitFor([page] { return page->items.size() == 25 && !page->loading; }, 10000));

        page->selectTab(2);
        const qint64 firstSeries = *page->shownItems().first().id;
        QCOMPARE(page->shownItems().first().post_type, QStringLiteral("series"));
        const QRect card = page->pagedGrid()->cardRect(0);
        QTest::mouseClick(page->grid()->viewport(), Qt::LeftButton, {},
                          QPoint(card.center().x(), card.top() + card.height() / 4));
        QTRY_COMPARE(shell.router.currentPath(), QStringLiteral("/movie-details"));
        auto* details = dynamic_cast<RecorderPage*>(shell.router.currentPage());
        QVERIFY(details);
        QTRY_COMPARE(details->received.toLongLong(), firstSeries);
    }
};

QTEST_MAIN(BookmarkPageTest)
#include "bookmark_page_test.moc"
