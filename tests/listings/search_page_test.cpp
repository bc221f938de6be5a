// The search page against the stand-in service: the first page of everything, the tabs and
// how they combine with apply and clear, and a tab tapped while a page is loading.
#include "config/di/locator.h"
#include "features/home/presentation/widgets/filter_panel/filter_panel.h"
#include "features/home/repositories/main_repository.h"
#include "features/search/presentation/page/search_page.h"
#include "listing_fixture.h"
#include "widgets/button.h"
#include "widgets/input_widget/input_widget.h"

#include <QLabel>

using namespace tavora::app;
using namespace tavora::di;
using namespace tavora::home;
using namespace tavora::net;
using namespace tavora::search;

using namespace listingtest;
using namespace Qt::StringLiterals;

namespace {
// The query of an unfiltered first page. Expected queries are built by appending to it and
// compared as text, so the order of the parameters counts as well as their values.
const QString firstPage = u"page=1&per_page=30"_s;
}

class SearchPageTest : public QObject {
    Q_OBJECT
    std::unique_ptr<DevService> m_service;

    // Returns the page once its first posts have loaded. The loading flag is checked first because
    // wait() would sit out its 10 s if the signal had already come; a timeout only warns, and the
    // page is returned all the same.
    std::unique_ptr<SearchPage> open()
    {
        auto page = std::make_unique<SearchPage>(FilteredListing::fromRepository(locator().get<MainRepository>()));
        page->resize(1400, 900);
        page->show();
        QSignalSpy loaded(page.get(), &FilteredListing::pageLoaded);
        if (page->loading && !loaded.wait(10000))
            qWarning("the first page did not arrive");
        return page;
    }

    // Taps the tab and waits for the page it asks for; the query it sent.
    QString tapTab(SearchPage& page, SearchEnum value)
    {
        m_service->clearRequests();
        QSignalSpy loaded(&page, &FilteredListing::pageLoaded);
        // The enum's value is the button's position, so the buttons must stand in the order of
        // SearchEnum.
        page.tabButtons().at(int(value))->click();
        loaded.wait(10000);
        // Two queries from one tap come back joined by " | " and none as an empty text, so either
        // fails the caller's comparison.
        return postQueries(*m_service).join(u" | "_s);
    }

    // Measures like tapTab(), for an action that must itself lead to a page load, or the wait runs
    // to its end.
    QString act(SearchPage& page, const std::function<void()>& action)
    {
        m_service->clearRequests();
        QSignalSpy loaded(&page, &FilteredListing::pageLoaded);
        action();
        loaded.wait(10000);
        return postQueries(*m_service).join(u" | "_s);
    }

private Q_SLOTS:
    void initTestCase() { m_service = startService(); }
    void init()
    {
        // Runs before each test and each data row, so a fault or logged request from one does not
        // reach the next.
        m_service->clearFaults();
        m_service->clearRequests();
    }

    void opensWithEverything()
    {
        auto page = open();
        QCOMPARE(postQueries(*m_service), QStringList{firstPage});
        QCOMPARE(int(page->tab), int(SearchEnum::all));
        QVERIFY(page->tabButtons().at(0)->property("selected").toBool());
        QVERIFY(!page->items.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(!page->genreItems.isEmpty(), 10000);
        QTest::qWait(qEnvironmentVariableIsSet("TAVORA_SCREENSHOT_DIR") ? 1500 : 0); // pictures
        saveScreenshot(*page, u"search_page"_s);
    }

    // Each step's query, in order: the tabs keep what the others set.
    void tabsAndFilters_data()
    {
        QTest::addColumn<QStringList>("steps"); // "tab:<n>", "apply", "clear", "type:<text>"
        QTest::addColumn<QStringList>("queries");
        QTest::addColumn<int>("finalTab");
        // Tab 1 sets post_type=movies; tab 3 adds recent_view=true to it instead of replacing it.
        QTest::newRow("films, then history")
            << QStringList{u"tab:1"_s, u"tab:3"_s}
            << QStringList{firstPage + u"&post_type=movies"_s, firstPage + u"&post_type=movies&recent_view=true"_s}
            << 3;
        QTest::newRow("series, then clear")
            << QStringList{u"tab:2"_s, u"clear"_s} << QStringList{firstPage + u"&post_type=series"_s, firstPage} << 0;
        // Apply sends the panel's values even when untouched: an empty search and the years 1950
        // to 2026, with the tab's type kept after them. The years are literals, so this row
        // depends on the panel's default range.
        QTest::newRow("apply keeps the series tab")
            << QStringList{u"tab:2"_s, u"apply"_s}
            << QStringList{firstPage + u"&post_type=series"_s,
                           firstPage + u"&search=&maxyear=2026&minyear=1950&post_type=series"_s}
            << 2;
        // Typing sends the text without the panel's years, unlike apply.
        QTest::newRow("typing searches within the history")
            << QStringList{u"tab:3"_s, u"type:ab"_s}
            << QStringList{firstPage + u"&recent_view=true"_s, firstPage + u"&search=ab&recent_view=true"_s} << 3;
        QTest::newRow("back to everything")
            << QStringList{u"tab:1"_s, u"tab:0"_s} << QStringList{firstPage + u"&post_type=movies"_s, firstPage} << 0;
    }

    void tabsAndFilters()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, queries);
        QFETCH(int, finalTab);
        auto page = open();
        QStringList sent;
        for (const QString& step : steps) {
            if (step.startsWith(u"tab:"_s))
                sent << tapTab(*page, SearchEnum(step.mid(4).toInt()));
            else if (step == u"apply"_s)
                sent << act(*page, [&] { page->filterPanel()->applyButton()->click(); });
            else if (step == u"clear"_s)
                sent << act(*page, [&] { QTest::mouseClick(page->filterPanel()->clearLink(), Qt::LeftButton); });
            else if (step.startsWith(u"type:"_s))
                sent << act(*page, [&] { page->searchBox->setText(step.mid(5)); });
        }
        QCOMPARE(sent, queries);
        QCOMPARE(int(page->tab), finalTab);
        // All four are looked at, so a tab left selected beside the final one fails too.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(page->tabButtons().at(i)->property("selected").toBool(), i == finalTab);
    }

    // A tab tapped while the first page is still on its way changes nothing.
    void tabWhileLoadingIsIgnored()
    {
        QVERIFY(m_service->setFault(kPosts, u"delay:700"_s));
        // Built here because open() would wait until the load is over, and the tap has to fall
        // within it.
        SearchPage page(FilteredListing::fromRepository(locator().get<MainRepository>()));
        page.resize(1400, 900);
        page.show();
        QVERIFY(page.loading);
        QSignalSpy loaded(&page, &FilteredListing::pageLoaded);
        page.tabButtons().at(int(SearchEnum::movies))->click();
        QCOMPARE(int(page.tab), int(SearchEnum::all));
        QVERIFY(page.tabButtons().at(0)->property("selected").toBool());
        QVERIFY(loaded.wait(10000));
        // Leaves time for a late second query to reach the log before the comparison.
        QTest::qWait(200);
        QCOMPARE(postQueries(*m_service), QStringList{firstPage});
    }

    void cleanupTestCase()
    {
        // The client is unregistered first, then objects waiting in deleteLater() are deleted, as
        // no event loop will run for them later; the service goes last so that it is still there
        // meanwhile.
        locator().unregister<HttpClient>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_service.reset();
    }
};

QTEST_MAIN(SearchPageTest)
#include "search_page_test.moc"
