// The links page: a film's version tabs, an episode's quality rows in ladder order, the back
// button's three levels, the seen marks, adding a link to the real download store (duplicate,
// file name from the address, from the HEAD answer or from the time), the player's arguments
// and the report dialog.
#include "core/downloads/content_disposition.h"
#include "core/downloads/download_engine.h"
#include "core/downloads/download_manager_provider.h"
#include "core/downloads/download_store.h"
#include "core/downloads/link_download_adder.h"
#include "core/network/host_selection.h"
#include "core/style/app_styles.h"
#include "core/utils/snack_bar_queue.h"
#include "features/home/presentation/page/post_details_page/post_link_page.h"
#include "features/home/presentation/widgets/post_details/title_page_widgets.h"
#include "features/home/presentation/widgets/post_details_widget/post_link_widget.h"
#include "head_server.h"
#include "widgets/app_bar.h"
#include "widgets/snack_bar.h"

#include <QAbstractButton>
#include <QCoroTask>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace tavora::app;
using namespace tavora::downloads;
using namespace tavora::home;
using namespace tavora::net;
using namespace tavora::style;
using namespace tavora::widgets;

namespace {

using Json = nlohmann::ordered_json;

// A null `links` leaves the link_download key out of the record, which is a different input from
// an object whose dub and sub lists are empty. The filmTabs rows rely on that difference.
PostDetailsModel film(Json links)
{
    // The title and image are copied into the stored download record, where addingTheSameLinkTwice
    // compares them, so a change here has to be made there too.
    Json j = {{"id", 7}, {"post_type", "movies"}, {"title", "Film"}, {"image", "https://x/p.jpg"}};
    if (!links.is_null())
        j["link_download"] = links;
    return PostDetailsModel::fromJson(j);
}

// Tests pick episodes by index, and each one has a different mix of versions: E1 is dubbed only,
// E2 has both, E3 is subtitled only. S2 has no episodes and arrives with `see` already true. E1
// lists 720 before 4k, so rows shown in plain input order would fail the ladder test.
PostDetailsModel series()
{
    const Json j = Json::parse(
        "{\n      \"id\": 9, \"post_type\": \"series\", \"title\": \"Show\",\n      \"link_download\": [\n        {\"nameseason\": \"S1\", \"id\": 101, \"list\": [\n          {\"id\": 1001, \"title\": \"E1\", \"dub\": {\"720\": \"http://m/e1-720.mkv\", \"4k\": \"http://m/e1-4k.mkv\"}},\n          {\"id\": 1002, \"title\": \"E2\", \"sub\": {\"1080\": \"http://m/e2-1080.mkv\", \"480\": \"http://m/e2-480.mkv\"},\n                                       \"dub\": {\"360\": \"http://m/e2-360-dub.mkv\"}},\n          {\"id\": 1003, \"title\": \"E3\", \"sub\": {\"720\": \"http://m/e3-720.mkv\"}}\n        ]},\n        {\"nameseason\": \"S2\", \"id\": 102, \"see\": true, \"list\": []}\n      ]}");
    return PostDetailsModel::fromJson(j);
}

// Relies on findChildren returning the labels in the order the rows were added, so the result can
// be compared with an expected list from top to bottom.
QStringList rowLabels(const PostLinkPage& page)
{
    QStringList out;
    // U+2068 and U+2069 are invisible direction marks (first strong isolate and its closing mark).
    // Left in, they would make a label differ from the plain expected text while looking the same.
    for (QLabel* label : page.content()->findChildren<QLabel*>(QStringLiteral("rowLabel")))
        out << label->text().remove(QChar(0x2068)).remove(QChar(0x2069));
    return out;
}

// Gives null when no widget under content() has that name, which the tests also use to check that
// a tab or indicator is absent.
template <class T> T* child(const PostLinkPage& page, const char* name)
{
    return page.content()->findChild<T*>(QString::fromLatin1(name));
}

} // namespace

// The store, engine and provider are built once in initTestCase and shared, so records added by
// one test are still there for the next. Tests that add links therefore use their own URLs and
// look for their records by URL instead of counting the whole list.
class PostLinkPageTest : public QObject {
    Q_OBJECT
private:
    // Members are destroyed in reverse order: the provider goes before the engine and store it was
    // given, and the temporary folders are removed last. Reordering these fields would change
    // that.
    QTemporaryDir folder;
    QTemporaryDir fileFolder;
    std::unique_ptr<VideoStorageApiProvider> store;
    std::unique_ptr<DownloadEngine> engine;
    std::unique_ptr<DownloadManagerProvider> downloads;

    // Hands the record over by value and does not show the page. A test that needs real layout or
    // an exposed window calls show() itself.
    std::unique_ptr<PostLinkPage> open(const PostDetailsModel& record)
    {
        auto page = std::make_unique<PostLinkPage>(*downloads);
        page->resize(1200, 800);
        page->setRouteArgument(QVariant::fromValue(record));
        return page;
    }

    // Taps "دانلود" on row `row` and waits for the add to end; returns the snackbar shown.
    std::pair<QString, QColor> addRow(PostLinkPage& page, int row)
    {
        snackBarQueue().clear();
        // Both spies are attached before the add starts, because its signals may fire before
        // addToDownloads returns.
        QSignalSpy shown(&snackBarQueue(), &SnackBarQueue::shown);
        QSignalSpy finished(&page, &PostLinkPage::addFinished);
        page.addToDownloads(row);
        // If the add has already ended, waiting would sit out the full 20 seconds for a second
        // signal, so the recorded one is checked first.
        if (finished.isEmpty())
            finished.wait(20000);
        // With no snackbar the pair holds an empty text and an invalid colour, so the caller's
        // comparison fails with a readable message instead of last() being called on an empty
        // list.
        if (shown.isEmpty())
            return {};
        return {shown.last().at(0).toString(), shown.last().at(1).value<QColor>()};
    }

    // Turns the store's coroutine into a plain call: the task writes its result through the
    // pointers and sets `done`, while qWaitFor keeps the event loop turning so that the task can
    // resume.
    QList<DownloadsModel> stored()
    {
        QList<DownloadsModel> out;
        bool done = false;
        // The pointers are parameters and not captures because a coroutine keeps its parameters in
        // its own frame, while captures stay in the lambda object and are gone once that object
        // is.
        auto run = [](VideoStorageApiProvider* s, QList<DownloadsModel>* o, bool* d) -> QCoro::Task<> {
            QCoro::Task<QList<DownloadsModel>> all = s->allRecords();
            *o = co_await all;
            *d = true;
        };
        // A QCoro task starts running when it is called, so the returned object can be dropped
        // here and the work still goes on.
        run(store.get(), &out, &done);
        QTest::qWaitFor([&done] { return done; }, 10000);
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(folder.isValid());
        store = std::make_unique<VideoStorageApiProvider>(folder.path());
        QSignalSpy opened(store.get(), &VideoStorageApiProvider::openFinished);
        // The store may have finished opening before the spy was attached. The flag is asked
        // first, since wait() would then time out on a signal that has already passed.
        QVERIFY(store->isOpenFinished() || opened.wait(10000));
        engine = std::make_unique<DownloadEngine>(fileFolder.path());
        downloads = std::make_unique<DownloadManagerProvider>(*store, *engine);
    }

    // The last two rows look alike but differ: "neither" has both lists, empty, and loses both
    // tabs, while "no film links" has no link_download at all and keeps both. Dubbed stays
    // selected in both; of these rows, only the one with subtitled links alone moves the
    // selection.
    void filmTabs_data()
    {
        QTest::addColumn<QByteArray>("links");
        QTest::addColumn<bool>("dubTab");
        QTest::addColumn<bool>("subTab");
        QTest::addColumn<bool>("dubbedSelected");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("only subtitled") << QByteArray(
                                               "{\"sub\":[{\"title\":\"کیفیت 720\",\"link\":\"http://m/a.mkv\"}]}")
                                        << false << true << false << QStringList{QStringLiteral("کیفیت 720")};
        QTest::newRow("only dubbed") << QByteArray("{\"dub\":[{\"title\":\"کیفیت 1080\",\"link\":\"http://m/b.mkv\"}]}")
                                     << true << false << true << QStringList{QStringLiteral("کیفیت 1080")};
        QTest::newRow("neither") << QByteArray("{\"dub\":[],\"sub\":[]}") << false << false << true << QStringList{};
        QTest::newRow("no film links") << QByteArray("null") << true << true << true << QStringList{};
    }

    void filmTabs()
    {
        QFETCH(QByteArray, links);
        QFETCH(bool, dubTab);
        QFETCH(bool, subTab);
        QFETCH(bool, dubbedSelected);
        QFETCH(QStringList, rows);
        auto page = open(film(Json::parse(links.toStdString())));
        QCOMPARE(page->state.dubbedSelected, dubbedSelected);
        QCOMPARE(child<QWidget>(*page, "dubbedTab") != nullptr, dubTab);
        QCOMPARE(child<QWidget>(*page, "subtitledTab") != nullptr, subTab);
        QCOMPARE(rowLabels(*page), rows);
    }

    void episodeRowsFollowTheLadder()
    {
        auto page = open(series());
        page->openSeason(0);
        page->openEpisode(0);
        // The JSON order was 720, then 4k; the rows come out highest first, and the key "4k" is
        // shown as "4K".
        QCOMPARE(rowLabels(*page), (QStringList{QStringLiteral("کیفیت 4K"), QStringLiteral("کیفیت 720")}));
        // An episode with only subtitled links selects that version; one with only dubbed
        // links selects the dubbed one again.
        page->onBack();
        // Index 2 is E3. The same page stays open throughout, so the version chosen for one
        // episode could carry over to the next; going back to E1 checks that it does not.
        page->openEpisode(2);
        QVERIFY(!page->state.dubbedSelected);
        QVERIFY(!child<QWidget>(*page, "dubbedTab"));
        page->onBack();
        page->openEpisode(0);
        QVERIFY(page->state.dubbedSelected);
    }

    void backButtonWalksUpThreeLevels()
    {
        auto page = open(series());
        // S2 has an empty episode list and still gets a tile.
        QCOMPARE(page->content()->findChildren<QWidget*>(QStringLiteral("seasonTile")).size(), 2);
        page->content()->findChildren<ClickArea*>(QStringLiteral("seasonTile")).first()->tap();
        QCOMPARE(page->content()->findChildren<QWidget*>(QStringLiteral("episodeTile")).size(), 3);
        // Index 1 opens E2, so the title check below also shows that the tapped tile and the
        // opened episode match.
        page->content()->findChildren<ClickArea*>(QStringLiteral("episodeTile")).at(1)->tap();
        QVERIFY(page->state.openEpisode());
        QCOMPARE(page->state.openEpisode()->title, QStringLiteral("E2"));

        page->appBarWidget()->backButton()->click();
        QVERIFY(!page->state.episodeOpen);
        // The count is exact, so tiles left over from the first visit to this level would fail the
        // check.
        QCOMPARE(page->content()->findChildren<QWidget*>(QStringLiteral("episodeTile")).size(), 3);
        page->appBarWidget()->backButton()->click();
        QVERIFY(!page->state.seasonOpen);
        QCOMPARE(page->content()->findChildren<QWidget*>(QStringLiteral("seasonTile")).size(), 2);
        // Asked of the state and not through the button, so the test sees the answer without
        // leaving the page. False means there was no open level left to close.
        QVERIFY(!page->state.goBack()); // the next press leaves the page
    }

    // For review by eye: TAVORA_TITLE_SCREENSHOTS=<folder> saves the three levels and a film
    // there.
    void savePagesForReview()
    {
        const QString folderPath = qEnvironmentVariable("TAVORA_TITLE_SCREENSHOTS");
        if (folderPath.isEmpty())
            QSKIP("TAVORA_TITLE_SCREENSHOTS not set");
        registerAppFonts();
        // A scroll area shows or hides its bars one turn of the event loop after its range
        // changes: a page grabbed before that turn still wears the bar its content needed
        // before the page had its size.
        const auto save = [&folderPath](PostLinkPage& page, const char* name) {
            // This wait gives the event loop the turn described above before the grab.
            QTest::qWait(50);
            page.grab().save(folderPath + QStringLiteral("/links-") + QLatin1String(name) + QStringLiteral(".png"));
        };
        auto page = open(series());
        page->show();
        save(*page, "seasons");
        page->openSeason(0);
        save(*page, "episodes");
        page->openEpisode(1);
        // E2 has both versions. Subtitled gives two rows to look at, 1080 and 480, while dubbed
        // would give one.
        page->selectDubbed(false);
        save(*page, "rows");
        auto filmPage = open(
            film(Json::parse("{\"sub\":[{\"title\":\"زیرنویس چسبیده کیفیت 1080\",\"link\":\"http://m/a\"},"
                             "{\"title\":\"زیرنویس چسبیده کیفیت 720\",\"link\":\"http://m/b\"}],"
                             "\"dub\":[{\"title\":\"دوبله فارسی کیفیت 720\",\"link\":\"http://m/c\"}]}")));
        filmPage->show();
        save(*filmPage, "film");
    }

    // The content scrolls only when it is taller than the page.
    void scrollBarOnlyWhenNeeded_data()
    {
        // The middle row keeps the content of the first and shortens the window from 800 to 560,
        // which must still be enough for three rows.
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("bar");
        QTest::newRow("three rows fit") << 3 << 800 << false;
        QTest::newRow("three rows in a short window") << 3 << 560 << false;
        QTest::newRow("twelve rows overflow") << 12 << 700 << true;
    }

    void scrollBarOnlyWhenNeeded()
    {
        QFETCH(int, rows);
        QFETCH(int, height);
        QFETCH(bool, bar);
        Json links = Json::array();
        for (int i = 0; i < rows; ++i)
            links.push_back(Json{{"title", "کیفیت " + std::to_string(i)}, {"link", "http://m/" + std::to_string(i)}});
        auto page = open(film(Json{{"dub", links}}));
        page->resize(1200, height);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        // The maximum of the scroll range is above zero exactly when the content is taller than
        // the viewport, so it answers the question whether or not the bar is drawn at that moment.
        auto* scroll = page->findChild<QScrollArea*>();
        // The bar floats over the rows (it takes no strip): the rows scroll only when they overflow.
        QTRY_COMPARE(scroll->verticalScrollBar()->maximum() > 0, bar);
        // The retrying check stops at its first match, and for rows that fit this may be the zero
        // range from before the layout settled. Checking again after a pause catches a range that
        // grows late.
        QTest::qWait(50);
        QCOMPARE(scroll->verticalScrollBar()->maximum() > 0, bar);
    }

    void seenMarksFlipAndShare()
    {
        // Passed as a shared pointer, unlike in open(), so the page and this test hold the same
        // record and a mark set on the page can be read back from here.
        const auto shared = std::make_shared<PostDetailsModel>(series());
        PostLinkPage page(*downloads);
        page.setRouteArgument(QVariant::fromValue(shared));
        // The returned word is the action that goes with the new mark: S1 starts unseen, so the
        // first call gives "add" and the second "remove". After the pair S1 is unseen again, which
        // the later toggle through the page needs in order to end on seen.
        QCOMPARE(page.state.toggleSeasonSeen(0), QStringLiteral("add"));
        QCOMPARE(page.state.toggleSeasonSeen(0), QStringLiteral("remove"));
        QCOMPARE(page.state.toggleSeasonSeen(1), QStringLiteral("remove")); // S2 arrived seen
        page.toggleSeasonSeen(0);
        QCOMPARE(shared->link_download[0].see, true); // the details page's record sees it
        auto* mark = page.content()->findChildren<QAbstractButton*>(QStringLiteral("seenMark")).first();
        QCOMPARE(mark->text(), QStringLiteral("دیدم"));
    }

    void playArgumentsOfAnEpisodeRow()
    {
        auto page = open(series());
        page->openSeason(0);
        page->openEpisode(1);
        page->selectDubbed(false);
        const QVariantList args = page->state.playArgument(0).toList();
        // For an episode the list holds the qualities, the record, the chosen link, the dubbed
        // flag, the season index, the episode index and the quality label. The positions are the
        // contract, so the order must not change.
        QCOMPARE(args.size(), 7);
        const QVariantList qualities = args[0].toList();
        // The qualities of the selected version travel along as one-entry maps in row order. The
        // dubbed 360 link of E2 is left out because subtitled is selected.
        QCOMPARE(qualities,
                 (QVariantList{QVariantMap{{QStringLiteral("1080"), QStringLiteral("http://m/e2-1080.mkv")}},
                               QVariantMap{{QStringLiteral("480"), QStringLiteral("http://m/e2-480.mkv")}}}));
        QCOMPARE(args[1].value<PostDetailsModel>().id, 9);
        QCOMPARE(args[2].toString(), QStringLiteral("http://m/e2-1080.mkv"));
        QCOMPARE(args[3].toBool(), false);
        QCOMPARE(args[4].toInt(), 0);
        QCOMPARE(args[5].toInt(), 1);
        QCOMPARE(args[6].toString(), QStringLiteral("1080"));
    }

    void playArgumentsOfAFilmRow()
    {
        auto page = open(film(Json::parse(
            "{\"dub\":[{\"title\":\"دوبله 720\",\"link\":\"http://m/f.mkv\"},{\"link\":\"http://m/g.mkv\"}]}")));
        const QVariantList args = page->state.playArgument(0).toList();
        // A film has no season, episode or quality label, so its list stops after the dubbed flag.
        QCOMPARE(args.size(), 4);
        // The key is the 720 found in the title "دوبله 720". The second link has no title and
        // becomes an empty map, so it still holds its place in the list.
        QCOMPARE(args[0].toList(),
                 (QVariantList{QVariantMap{{QStringLiteral("720"), QStringLiteral("http://m/f.mkv")}}, QVariantMap{}}));
        QCOMPARE(args[2].toString(), QStringLiteral("http://m/f.mkv"));
        QCOMPARE(args[3].toBool(), true);
    }

    void addingTheSameLinkTwice()
    {
        // The address ends in a file name, so the stored name can come from the address alone.
        // Port 1 is one where no server is expected to answer.
        auto page = open(
            film(Json::parse("{\"dub\":[{\"title\":\"720\",\"link\":\"http://127.0.0.1:1/twice/Film.720p.mkv\"}]}")));
        QSignalSpy listed(downloads.get(), &DownloadManagerProvider::recordsChanged);
        const auto first = addRow(*page, 0);
        QCOMPARE(first.first, QStringLiteral("به لیست دانلود ها اضافه شد."));
        // The download list has it at once, first, without reading the store again.
        QVERIFY(!listed.isEmpty());
        QCOMPARE(downloads->downloads().front().downloadUrl, QStringLiteral("http://127.0.0.1:1/twice/Film.720p.mkv"));
        // The second add of the same URL is refused with its own message in orange, and the first
        // record stays as it was.
        const auto second = addRow(*page, 0);
        QCOMPARE(second.first, QStringLiteral("این ویدیو در لیست دانلود ها قرار دارد."));
        QCOMPARE(second.second, QColor(0xFF, 0x98, 0x00));
        int matches = 0;
        for (const DownloadsModel& r : stored()) {
            if (r.downloadUrl == QStringLiteral("http://127.0.0.1:1/twice/Film.720p.mkv")) {
                ++matches;
                // "Film.720p.mkv" is stored as "Film.720p-" and a suffix: only the last extension
                // is split off, and the earlier dot stays in the name.
                QVERIFY(r.fileName->startsWith(QStringLiteral("Film.720p-")));
                QCOMPARE(r.id, r.fileName);
                QCOMPARE(r.title, QStringLiteral("Film"));
                QCOMPARE(r.image, QStringLiteral("https://x/p.jpg"));
            }
        }
        // Counted per URL, because the store also keeps records from other tests.
        QCOMPARE(matches, 1);
        QVERIFY(!child<QWidget>(*page, "addingIndicator")); // the row's button is back
    }

    void linkEndingInSlashAsksTheServer_data()
    {
        QTest::addColumn<QByteArray>("headers");
        QTest::addColumn<QString>("namePattern");
        // Both parameters are present and the extended one wins: its percent-coded UTF-8 bytes
        // decode to "فیلم.mkv", and eight hex digits go in before the extension.
        QTest::newRow("filename*")
            << QByteArray(
                   "Content-Disposition: attachment; filename=\"x.bin\"; filename*=UTF-8''%D9%81%DB%8C%D9%84%D9%85.mkv\r\n")
            << QStringLiteral("^فیلم-[0-9a-f]{8}\\.mkv$");
        // The slashes become underscores, the leading dots are dropped and the inner pair shrinks
        // to one, so "../../evil.sh" is stored as "_._evil-", the hex digits and ".sh", with no
        // folder part.
        QTest::newRow("quoted with a path")
            << QByteArray("Content-Disposition: attachment; filename=\"../../evil.sh\"\r\n")
            << QStringLiteral("^_\\._evil-[0-9a-f]{8}\\.sh$");
        // With neither a header nor a name in the address, the base is a number of at least 16
        // digits taken from the time, and there is no extension.
        QTest::newRow("no header") << QByteArray() << QStringLiteral("^[0-9]{16,}-[0-9a-f]{8}$");
    }

    void linkEndingInSlashAsksTheServer()
    {
        QFETCH(QByteArray, headers);
        QFETCH(QString, namePattern);
        HeadServer server;
        server.extraHeaders = headers;
        // The case's tag becomes part of the path, for example "/dl/no-header/", so each case has
        // its own URL and is not refused as a duplicate. The closing slash leaves no file name in
        // the address.
        const QString url = server.url(QStringLiteral("/dl/") +
                                       QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-') + u'/');
        auto page = open(film(Json{{"dub", Json::array({Json{{"title", "720"}, {"link", url.toStdString()}}})}}));
        QCOMPARE(addRow(*page, 0).first, QStringLiteral("به لیست دانلود ها اضافه شد."));
        // One request, and a HEAD, has arrived by the end of the add: the name was learned without
        // fetching the file.
        QCOMPARE(server.requests.size(), 1);
        QVERIFY(server.requests.first().startsWith("HEAD "));
        // A third-party host gets neither the token nor the gate pass.
        QVERIFY(!server.requests.first().toLower().contains("authorization"));
        QVERIFY(!server.requests.first().toLower().contains("x-gate-pass"));
        std::optional<QString> name;
        for (const DownloadsModel& r : stored()) {
            if (r.downloadUrl == url)
                name = r.fileName;
        }
        QVERIFY(name);
        QVERIFY2(QRegularExpression(namePattern).match(*name).hasMatch(), qPrintable(*name));
    }

    // A failed HEAD request still adds the link, under the time-based name.
    void failedHeadAddsUnderTheTime()
    {
        HeadServer server;
        server.status = 404;
        const QString url = server.url(QStringLiteral("/missing/"));
        auto page = open(film(Json{{"dub", Json::array({Json{{"title", "720"}, {"link", url.toStdString()}}})}}));
        const auto shown = addRow(*page, 0);
        // The viewer sees the same message as after a normal add; the 404 changes only the stored
        // name.
        QCOMPARE(shown.first, QStringLiteral("به لیست دانلود ها اضافه شد."));
        std::optional<QString> name;
        for (const DownloadsModel& r : stored()) {
            if (r.downloadUrl == url)
                name = r.fileName;
        }
        QVERIFY(name);
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d{16}")).match(*name).hasMatch(), qPrintable(*name));
    }

    void headHeadersOnlyForTheServiceHost()
    {
        // The host selection is shared by the whole process, so it is cleared again at the end of
        // the test.
        hostSelection().domain = QStringLiteral("service.example:8443");
        QVERIFY(headRequestHeaders(QStringLiteral("https://service.example:8443/f/"), QStringLiteral("t"))
                    .contains(QStringLiteral("Authorization")));
        QVERIFY(headRequestHeaders(QStringLiteral("https://files.example/f/"), QStringLiteral("t")).isEmpty());
        // Same host and port but plain http: the headers are held back here too, so the token does
        // not travel unencrypted.
        QVERIFY(headRequestHeaders(QStringLiteral("http://service.example:8443/f/"), QStringLiteral("t")).isEmpty());
        hostSelection().domain.clear();
    }

    void contentDispositionNames_data()
    {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<QString>("name");
        QTest::newRow("token") << QByteArray("attachment; filename=a.mkv") << QStringLiteral("a.mkv");
        // Inside quotes a backslash escapes the next character and a semicolon does not end the
        // value.
        QTest::newRow("quoted, escapes, semicolon")
            << QByteArray("attachment; filename=\"a \\\"b\\\"; c.mkv\"") << QStringLiteral("a \"b\"; c.mkv");
        // Here the extended form comes first, while in the server test it comes second, so its
        // precedence does not depend on the order.
        QTest::newRow("extended wins") << QByteArray("attachment; filename*=UTF-8''%E2%82%AC.mkv; filename=e.mkv")
                                       << QStringLiteral("€.mkv");
        // An extended value in a charset that is not handled is skipped as a whole, and the plain
        // filename is used.
        QTest::newRow("unknown charset falls back")
            << QByteArray("attachment; filename*=KOI8-R''%E1.mkv; filename=e.mkv") << QStringLiteral("e.mkv");
        QTest::newRow("none") << QByteArray("inline") << QString();
    }

    void contentDispositionNames()
    {
        QFETCH(QByteArray, header);
        QFETCH(QString, name);
        QCOMPARE(contentDispositionFileName(header), name);
    }

    void reportOfSpacesIsNotSent()
    {
        ReportDialog dialog(7);
        dialog.show();
        // A line break counts as blank too, so the trimmed text is empty.
        dialog.input()->setPlainText(QStringLiteral("   \n "));
        dialog.submit();
        QVERIFY(dialog.isVisible());
        // In Qt's numbering 0 is also the result of a rejected dialog, so the visibility check
        // above is what shows that it is still open.
        QCOMPARE(dialog.result(), 0);
    }
};

// The class is declared in a .cpp file, so the moc output has to be included after it or its
// meta-object code would be missing at link time.
QTEST_MAIN(PostLinkPageTest)
#include "post_link_page_test.moc"
