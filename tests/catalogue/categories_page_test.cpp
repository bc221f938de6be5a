// The categories page: paging as the grid scrolls, the listing it opens for a tile.

#include "features/categories_page/presentation/page/categories_page.h"
#include "features/home/data/model/index_model.h"
#include "features/home/presentation/widgets/card_row_view.h"
#include "features/home/presentation/widgets/paged_grid.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using namespace tavora::categories;
using namespace tavora::home;

using namespace Qt::StringLiterals;

namespace {

QList<int> asked;
bool failNext = false;
bool emptyAnswers = false;

// Fifteen categories per page, as the service sends them.
QCoro::Task<QList<FilterItemModel>> fakePage(int number)
{
    asked << number;
    if (failNext) {
        failNext = false;
        throw std::runtime_error("malformed answer");
    }
    if (emptyAnswers)
        co_return QList<FilterItemModel>{};
    {
        QList<FilterItemModel> items;
        for (int i = 0; i < 15; ++i) {
            FilterItemModel item;
            item.term_id = number * 100 + i;
            item.name = u"دسته %1"_s.arg(i);
            items << item;
        }
        co_return items;
    }
}

} // namespace

class CategoriesPageTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void pagesFollowTheScroll()
    {
        asked.clear();
        CategoriesPage page(&fakePage);
        page.resize(900, 400);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(asked, QList<int>{1}); // page 1 on opening
        QTRY_COMPARE(page.grid()->count(), 15);
        QVERIFY(!page.loading);

        // Scrolling near the end asks for the next page; while one is loading nothing is asked.
        page.loading = true;
        QScrollBar* bar = page.grid()->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum());
        QCOMPARE(asked, QList<int>{1});
        page.loading = false;
        bar->setValue(bar->maximum() - 1);
        QCOMPARE(asked, (QList<int>{1, 2}));
        QTRY_COMPARE(page.grid()->count(), 30);
    }

    // A page that cannot be read at all offers a retry that asks for the same page again.
    void unreadablePageOffersRetry()
    {
        asked.clear();
        failNext = true;
        CategoriesPage page(&fakePage);
        page.resize(900, 400);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QTRY_VERIFY(page.pagedGrid()->showsFailure());
        QVERIFY(!page.loading);
        QVERIFY(page.pagedGrid()->findChild<QWidget*>(u"errorMessage"_s)->isVisible());

        Q_EMIT page.pagedGrid()->retryRequested();
        QTRY_COMPARE(page.grid()->count(), 15);
        QCOMPARE(asked, (QList<int>{1, 1}));
        QVERIFY(!page.pagedGrid()->showsFailure());
    }

    // Nothing found says so, and only once a fetch has ended.
    void emptyAnswerSaysNothingWasFound()
    {
        asked.clear();
        emptyAnswers = true;
        CategoriesPage page(&fakePage);
        page.resize(900, 400);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QTRY_VERIFY(page.pagedGrid()->showsEmpty());
        QVERIFY(page.pagedGrid()->findChild<QWidget*>(u"emptyMessage"_s)->isVisible());
        emptyAnswers = false;
        Q_EMIT page.pagedGrid()->retryRequested(); // what a later page does: the same as a fetch
        QTRY_COMPARE(page.grid()->count(), 15);
        QVERIFY(!page.pagedGrid()->showsEmpty());
    }

    void tileOpensTheCategoryListing()
    {
        FilterItemModel category;
        category.term_id = 12;
        category.term_image = u"https://host/c.jpg"_s;
        const QVariantList args = CategoriesPage::listingArguments(category).toList();
        QCOMPARE(args.size(), 2);
        const IndexModel section = args.at(0).value<IndexModel>();
        QCOMPARE(section.title, std::optional<QString>(QString())); // no name: empty title
        QCOMPARE(section.type, std::optional<QString>(u"all_category"_s));
        QCOMPARE(section.taxonomy, std::optional<QString>(QString()));
        QVERIFY(section.posts.isEmpty() && section.terms.isEmpty());
        const Terms term = args.at(1).value<Terms>();
        QCOMPARE(term.term_id, std::optional<qint64>(12));
        QCOMPARE(term.term_image, category.term_image);
    }
};

QTEST_MAIN(CategoriesPageTest)
#include "categories_page_test.moc"
