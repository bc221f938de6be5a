// The listing's paging, its generations of queries and its failure state, over fetches made
// here: when the next page is asked for, what an empty page does, that an answer made for an
// older query is dropped, and the retry after a page that could not be read.
#include "features/home/presentation/page/see_all_page.h"
#include "features/home/presentation/widgets/card_row_view.h"

#include <QCoroTimer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <chrono>
#include <stdexcept>

using namespace tavora::app;
using namespace tavora::home;

using namespace Qt::StringLiterals;

namespace {

struct Script {
    QList<FilterParams> calls;
    QMap<int, int> delayMs; // by call number
    QSet<int> fails;        // calls that throw (a malformed answer)
    QSet<int> empty;        // calls that answer no posts
};
Script script;

QCoro::Task<QList<Post>> scriptedPosts(FilterParams params)
{
    const int call = int(script.calls.size());
    script.calls << params;
    const int delay = script.delayMs.value(call, 0);
    const bool fail = script.fails.contains(call);
    const bool none = script.empty.contains(call);
    if (delay > 0)
        co_await QCoro::sleepFor(std::chrono::milliseconds(delay));
    if (fail)
        throw std::runtime_error("malformed answer");
    QList<Post> page;
    for (int i = 0; !none && i < 30; ++i) {
        Post post;
        post.id = call * 100 + i;
        post.title = u"عنوان %1"_s.arg(i);
        page << post;
    }
    co_return page;
}

QCoro::Task<QList<FilterItemModel>> noTerms(QString)
{
    co_return QList<FilterItemModel>{};
}

QVariant plainSection()
{
    IndexModel section;
    section.type = u"category"_s;
    return QVariantList{QVariant::fromValue(section)};
}

QList<qint64> pagesAsked()
{
    QList<qint64> pages;
    for (const FilterParams& p : script.calls)
        pages << p.page;
    return pages;
}

void wheelDownAtEnd(CardRowView* view)
{
    const QPointF at(view->viewport()->rect().center());
    QWheelEvent wheel(at, view->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view->viewport(), &wheel);
}

} // namespace

class ListingStateTest : public QObject {
    Q_OBJECT

    std::unique_ptr<SeeAllPage> openPage()
    {
        auto page = std::make_unique<SeeAllPage>(FilteredListing::Sources{&scriptedPosts, &noTerms});
        page->resize(1200, 700);
        page->show();
        page->setRouteArgument(plainSection());
        return page;
    }

private Q_SLOTS:
    void init() { script = {}; }

    // The next page is asked for within 100 units of the end, never while one is loading.
    void pagingFollowsTheScroll()
    {
        auto page = openPage();
        QTRY_COMPARE(page->items.size(), 30);
        QScrollBar* bar = page->pagedGrid()->view()->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 300);

        bar->setValue(bar->maximum() - 150); // still 150 from the end
        QCOMPARE(pagesAsked(), QList<qint64>{1});
        page->loading = true; // a fetch in flight
        bar->setValue(bar->maximum() - 99);
        QCOMPARE(pagesAsked(), QList<qint64>{1});
        page->loading = false;
        bar->setValue(bar->maximum() - 98);
        QCOMPARE(pagesAsked(), (QList<qint64>{1, 2}));
        QTRY_COMPARE(page->items.size(), 60);
    }

    // An empty page changes nothing; the next scroll at the end asks for the following page.
    void emptyPageThenScroll()
    {
        script.empty = {1};
        auto page = openPage();
        QTRY_COMPARE(page->items.size(), 30);
        QScrollBar* bar = page->pagedGrid()->view()->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum());
        QTRY_VERIFY(!page->loading);
        QCOMPARE(pagesAsked(), (QList<qint64>{1, 2}));
        QCOMPARE(page->items.size(), 30);

        wheelDownAtEnd(page->pagedGrid()->view());
        QCOMPARE(pagesAsked(), (QList<qint64>{1, 2, 3}));
        QTRY_COMPARE(page->items.size(), 60);
    }

    // A new query drops the answer of a fetch made for the older one, and that answer does not
    // end the newer fetch's loading state.
    void newerQueryDropsTheOlderAnswer()
    {
        script.delayMs = {{0, 300}, {1, 700}};
        auto page = openPage();
        QVERIFY(page->loading);
        page->applyFilter(); // while page 1 of the first query is on its way
        QCOMPARE(pagesAsked(), (QList<qint64>{1, 1}));
        QTest::qWait(450); // the older answer has arrived
        QVERIFY(page->items.isEmpty());
        QVERIFY(page->loading);
        QVERIFY(page->pagedGrid()->showsIndicator());
        QTRY_VERIFY(!page->loading);
        QCOMPARE(page->items.size(), 30);
        QCOMPARE(page->items.first().id, std::optional<qint64>(100)); // from the second call
    }

    // A page that cannot be read ends the loading state and offers a retry of the same page;
    // scrolling does not ask past it.
    void unreadablePageOffersRetry_data()
    {
        QTest::addColumn<int>("failingCall");
        QTest::addColumn<QList<qint64>>("pagesAfterRetry");
        QTest::addColumn<int>("itemsAfterRetry");
        QTest::newRow("first page") << 0 << QList<qint64>{1, 1} << 30;
        QTest::newRow("second page") << 1 << QList<qint64>{1, 2, 2} << 60;
    }

    void unreadablePageOffersRetry()
    {
        QFETCH(int, failingCall);
        QFETCH(QList<qint64>, pagesAfterRetry);
        QFETCH(int, itemsAfterRetry);
        script.fails = {failingCall};
        auto page = openPage();
        if (failingCall == 1) {
            QTRY_COMPARE(page->items.size(), 30);
            QScrollBar* bar = page->pagedGrid()->view()->verticalScrollBar();
            QTRY_VERIFY(bar->maximum() > 0);
            bar->setValue(bar->maximum());
        }
        QTRY_VERIFY(page->pagedGrid()->showsFailure());
        QVERIFY(!page->loading);
        QVERIFY(!page->pagedGrid()->showsIndicator());
        wheelDownAtEnd(page->pagedGrid()->view());
        QCOMPARE(script.calls.size(), failingCall + 1); // no page past the failed one

        Q_EMIT page->pagedGrid()->retryRequested();
        QTRY_COMPARE(page->items.size(), itemsAfterRetry);
        QCOMPARE(pagesAsked(), pagesAfterRetry);
        QVERIFY(!page->pagedGrid()->showsFailure());
    }
};

QTEST_MAIN(ListingStateTest)
#include "listing_state_test.moc"
