// The blog page against the stand-in service over real TLS and the real libmpv under Xvfb:
// an entry opens in the video panel and plays, other titles open their page, an entry passed
// by the route plays at once, and going back restores the list, also after a failed entry.
#include "core/player/mpv_player.h"
#include "features/home/presentation/page/see_all_blogger_page.h"
#include "features/home/presentation/widgets/card_row_view.h"
#include "features/home/presentation/widgets/movie_style_widget.h"
#include "features/home/presentation/widgets/video_panel.h"
#include "people_fixture.h"
#include "ui/mpv_view.h"
#include "widgets/app_bar.h"

#include <QAbstractButton>
#include <QApplication>

using namespace tavora::home;
using namespace tavora::player;

using namespace peopletest;
using namespace Qt::StringLiterals;

namespace {

// Both are path prefixes for targets(), which matches with startsWith. The trailing slash of
// entryPath lets a test append an id to name one entry, or * to put a fault on every entry.
const QString postsPath = kApi + u"/get-posts"_s;
const QString entryPath = kApi + u"/data-post/"_s;

// A blog section as the home feed passes it: its first post tells the kind of its entries.
IndexModel blogSection(const QString& postType)
{
    // The section's own type stays "bloger" whatever postType is, so a listing request carrying
    // post_type=movies shows that the page took the kind from the first post.
    IndexModel section = sectionTitled(u"ویدیو بلاگ"_s, u"bloger"_s);
    Post first;
    first.post_type = postType;
    section.posts = {first};
    return section;
}

// The index counts cards in the grid. The click lands at viewport coordinates without scrolling
// first, so the card must already be in sight.
void tapEntry(SeeAllBloggerPage* page, int index)
{
    clickInGrid(page, posterCardTapArea(PosterCardStyle::vertical, page->pagedGrid()->cardRect(index), 0));
}

// Polls for up to 15 seconds. A position above 0.3 is required as well as isPlaying(), so a player
// that reports playing but never advances does not pass. On a timeout the player's state is logged
// before false is returned.
bool plays(SeeAllBloggerPage* page)
{
    const bool ok = QTest::qWaitFor(
        [page] {
            // Looked up again on each poll, because the page has no panel until a video is opened.
            MpvPlayer* player = page->videoPanel() ? page->videoPanel()->player() : nullptr;
            return player && player->isPlaying() && player->position() > 0.3;
        },
        15000);
    if (!ok && page->videoPanel()) {
        MpvPlayer* player = page->videoPanel()->player();
        qWarning() << "player (playing, paused, position, duration, message, path):" << player->isPlaying()
                   << player->isPaused() << player->position() << player->duration() << page->videoPanel()->message()
                   << player->propertyString(QStringLiteral("path"));
    }
    return ok;
}

// Reduces posts to their ids so that two lists can be compared for content and order. A post
// without an id becomes -1 and keeps its place, so the lengths still have to match.
QList<qint64> ids(const QList<Post>& posts)
{
    QList<qint64> out;
    for (const Post& post : posts)
        out << post.id.value_or(-1);
    return out;
}

// Clicks the page's own button instead of calling router.pop(), because the page decides whether
// back closes the entry or the page itself.
void goBack(SeeAllBloggerPage* page)
{
    page->appBarWidget()->backButton()->click();
}

} // namespace

class BloggerPageTest : public QObject {
    Q_OBJECT
    DevService m_service;

private Q_SLOTS:
    void initTestCase() { QVERIFY2(startService(m_service), qPrintable(m_service.errorString())); }

    void init()
    {
        // Runs before every test and every data row. The tests compare the whole request log, so
        // requests left from an earlier one would break them, and a fault left by a failed row
        // would spread to the next.
        m_service.clearFaults();
        m_service.clearRequests();
    }

    void entryPlaysInThePanelAndBackRestoresTheList()
    {
        Shell shell({1400, 860});
        auto* page = shell.open<SeeAllBloggerPage>(u"/see-all-trales"_s,
                                                   QVariantList{QVariant::fromValue(blogSection(u"bloger"_s))});
        QVERIFY(page);
        QCOMPARE(targets(m_service, postsPath), QStringList{postsPath + u"?page=1&per_page=30&post_type=bloger"_s});
        QCOMPARE(page->appBarWidget()->title(), u"ویدیو بلاگ"_s);
        // Kept as a copy, because page->items is replaced by the related entries once an entry
        // opens.
        const QList<Post> list = page->items;
        QCOMPARE(list.size(), 6);
        QVERIFY(!page->showsPanel());
        QVERIFY(page->videoPanel() == nullptr); // no engine until a video is opened
        QCOMPARE(page->pagedGrid()->shape().columns, 7);
        saveForReview(&shell.window, u"blog-list"_s);

        tapEntry(page, 2);
        QTRY_VERIFY(page->current.has_value());
        QCOMPARE(targets(m_service, entryPath), QStringList{entryPath + QString::number(*list.at(2).id)});
        QCOMPARE(page->current->id, list.at(2).id);
        // While an entry is open, the original list waits in savedItems and the grid shows the
        // entry's related posts.
        QCOMPARE(ids(page->savedItems), ids(list));
        QVERIFY(!page->current->related.isEmpty());
        QCOMPARE(ids(page->items), ids(page->current->related));
        QCOMPARE(page->grid()->count(), int(page->current->related.size()));
        QVERIFY(page->showsPanel());
        QCOMPARE(page->pagedGrid()->shape().columns, 5);
        QVERIFY(plays(page));
        // Checked apart from plays(), since a position can advance without a picture reaching the
        // view.
        QTRY_VERIFY(page->videoPanel()->view()->renderedFrames() > 0);
        // The panel is half as wide as it is high, inside margins of 24 across and 20 down.
        const QWidget* strip = page->panelStrip();
        // For example, a panel 700 high is 350 wide, in a strip of 398 by 740.
        QCOMPARE(page->videoPanel()->width(), page->videoPanel()->height() / 2);
        QCOMPARE(strip->width(), page->videoPanel()->width() + 48);
        QCOMPARE(strip->height(), page->videoPanel()->height() + 40);
        // Right to left: the panel at the right end of the page.
        QVERIFY(strip->mapTo(page, QPoint(0, 0)).x() > page->width() / 2);
        QTest::qWait(SeeAllBloggerPage::fadeMs + 200);
        saveForReview(&shell.window, u"blog-entry"_s);

        goBack(page);
        QCOMPARE(shell.currentPath(), u"/see-all-trales"_s);
        QCOMPARE(ids(page->items), ids(list));
        QVERIFY(page->savedItems.isEmpty());
        QVERIFY(!page->current);
        // Closing the entry stops the video but keeps the panel object, so it can still be asked
        // for its player.
        QVERIFY(!page->videoPanel()->player()->isPlaying());
        // The strip is hidden some time after the click, so this waits before the column count is
        // expected to return from 5 to 7.
        QTRY_VERIFY(page->panelStrip()->isHidden());
        QCOMPARE(page->pagedGrid()->shape().columns, 7);
        QCOMPARE(page->grid()->count(), 6);

        // With no entry open, the second click leaves the page.
        goBack(page);
        QCOMPARE(shell.currentPath(), u"/home"_s);
    }

    void otherEntriesOpenTheTitlePage()
    {
        Shell shell({1400, 860});
        auto* page = shell.open<SeeAllBloggerPage>(u"/see-all-trales"_s,
                                                   QVariantList{QVariant::fromValue(blogSection(u"movies"_s))});
        QVERIFY(page);
        QCOMPARE(targets(m_service, postsPath), QStringList{postsPath + u"?page=1&per_page=30&post_type=movies"_s});
        QVERIFY(page->items.size() > 1);
        QCOMPARE(page->items.at(1).post_type, std::optional<QString>(u"movies"_s));
        tapEntry(page, 1);
        QCOMPARE(shell.currentPath(), u"/movie-details"_s);
        // The recorder page now on top holds the argument it was opened with, which must be the
        // tapped post's id. The blog page stays alive beneath it, so its items can still be read.
        QTRY_COMPARE(shell.recorded().toLongLong(), *page->items.at(1).id);
        QVERIFY(targets(m_service, entryPath).isEmpty());
        QVERIFY(page->videoPanel() == nullptr);
    }

    void entryOfTheRoutePlaysAtOnceAndBackCloses()
    {
        Shell shell({1400, 860});
        Post entry;
        entry.id = 3101;
        entry.post_type = u"bloger"_s;
        entry._video_url = m_service.mediaUrl(u"/film-360.mkv"_s).toString();
        // Pushed directly because Shell::open would first wait for the listing to arrive. The
        // entry brings its own video address, so no entry request is expected below.
        shell.router.push(u"/see-all-trales"_s,
                          QVariantList{QVariant::fromValue(blogSection(u"bloger"_s)), QVariant::fromValue(entry)});
        auto* page = qobject_cast<SeeAllBloggerPage*>(shell.router.currentPage());
        QVERIFY(page);
        QTRY_VERIFY(page->current.has_value());
        QVERIFY(page->showsPanel());
        QVERIFY(plays(page));
        // The listing is still fetched alongside the video, and its request is compared once that
        // load has ended.
        QTRY_VERIFY(!page->loading);
        QCOMPARE(targets(m_service, postsPath), QStringList{postsPath + u"?page=1&per_page=30&post_type=bloger"_s});
        QVERIFY(targets(m_service, entryPath).isEmpty());

        // A page opened over this one pauses its video.
        shell.router.push(u"/movie-details"_s, QVariant(qint64(1)));
        QTRY_VERIFY(page->videoPanel()->player()->isPaused());
        shell.router.pop();
        QCOMPARE(shell.currentPath(), u"/see-all-trales"_s);

        // One click is enough here although an entry is open: an entry that came with the route
        // has no earlier list to return to.
        goBack(page);
        QCOMPARE(shell.currentPath(), u"/home"_s);
    }

    // A service failure leaves no entry and an empty grid; an answer that cannot be read offers
    // to ask for the same entry again. Either way the back button brings the list back.
    void failedEntryLeavesTheListRestorable_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("retry");
        QTest::newRow("service failure") << u"status:500"_s << false;
        QTest::newRow("malformed answer") << u"html"_s << true;
    }

    void failedEntryLeavesTheListRestorable()
    {
        QFETCH(QString, fault);
        QFETCH(bool, retry);
        Shell shell({1400, 860});
        auto* page = shell.open<SeeAllBloggerPage>(u"/see-all-trales"_s,
                                                   QVariantList{QVariant::fromValue(blogSection(u"bloger"_s))});
        QVERIFY(page);
        const QList<Post> list = page->items;
        // Set only after the page has opened, so the list itself loads normally and just the entry
        // request fails.
        QVERIFY(m_service.setFault(entryPath + u"*"_s, fault));
        tapEntry(page, 0);
        // The tap must raise loading at once, otherwise the wait below could pass before the
        // request had even begun.
        QVERIFY(page->loading);
        QTRY_VERIFY(!page->loading);
        QVERIFY(!page->current);
        QVERIFY(page->items.isEmpty());
        QCOMPARE(page->grid()->count(), 0);
        QCOMPARE(ids(page->savedItems), ids(list));
        QVERIFY(!page->showsPanel());
        QCOMPARE(page->pagedGrid()->showsFailure(), retry);
        if (retry) {
            QVERIFY(m_service.clearFaults());
            // Emits the grid's signal directly, standing in for a press on its retry control.
            Q_EMIT page->pagedGrid()->retryRequested();
            QTRY_VERIFY(page->current.has_value());
            const QString asked = entryPath + QString::number(*list.at(0).id);
            // The failed request and the repeated one are both in the log with the same id. The
            // extra parentheses keep the comma inside the braces from splitting the macro's
            // arguments.
            QCOMPARE(targets(m_service, entryPath), (QStringList{asked, asked}));
            QVERIFY(plays(page));
        }

        goBack(page);
        QCOMPARE(ids(page->items), ids(list));
        QVERIFY(!page->current);
        QVERIFY(!page->pagedGrid()->showsFailure());
        QCOMPARE(page->grid()->count(), int(list.size()));
    }
};

int main(int argc, char** argv)
{
    // Both variables are set before the application and the test object exist, so anything created
    // later sees them.
    qputenv("TAVORA_NO_AUDIO", "1");
    qputenv("TAVORA_NO_WAKE_LOCK", "1");
    QApplication app(argc, argv);
    BloggerPageTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "blogger_page_test.moc"
