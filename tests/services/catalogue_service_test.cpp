// The catalogue service against the stand-in service over real TLS: what each operation asks
// for (as the service received it), how the answers decode, and which failures give the
// neutral result and which reach the caller.
#include "core/network/gateway_timeouts.h"
#include "core/params/filter_params.h"
#include "features/authentication/repositories/auth_repository.h"
#include "features/home/repositories/main_repository.h"
#include "service_fixture.h"

#include <QTemporaryDir>

using namespace tavora::app;
using namespace tavora::auth;
using namespace tavora::di;
using namespace tavora::home;
using namespace tavora::json;
using namespace tavora::net;
using namespace tavora::storage;

using namespace servicetest;

// Lets FilterParams travel through the test table, as addColumn() and QFETCH rely on QMetaType.
// The macro specialises a Qt template and so must stand outside any namespace.
Q_DECLARE_METATYPE(FilterParams)

namespace {
// Kept apart from the paths, because the targets in the log are compared in full, prefix and query
// included.
const QString kApi = QStringLiteral("/wp-json/api/v1");

// Stores one canned answer. In the file name an underscore stands for the slash of the path, so
// "data-actor_77.json" answers /data-actor/77. The QFile closes on return, which flushes the bytes
// to disk. A failed open is recorded as a test failure, but QVERIFY returns from this helper only.
void writeFixture(const QTemporaryDir& dir, const QString& name, const QByteArray& json)
{
    QFile file(dir.filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(json);
}
} // namespace

// The tests call MainRepository through the locator and then look at two sides: the request as the
// service logged it and the value that came back. The service, the stored token and what was
// written to the account last for the whole class, while init() resets the client, timeouts,
// faults and log.
class CatalogueServiceTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_fixtures;
    // Built in initTestCase(), since its configuration needs the path of the fixture directory.
    // Declared after that directory, it is destroyed before the files are removed.
    std::unique_ptr<DevService> m_service;
    int m_unauthorized = 0;

    MainRepository& repo() { return locator().get<MainRepository>(); }
    // Needed by tests that act for a user. Its requests enter the log too, so callers that use
    // onlyTarget() clear the log afterwards. A failed login is recorded, but QVERIFY leaves just
    // this helper and the calling test goes on.
    void signIn()
    {
        // The demo account of the stand-in service.
        const bool ok = wait(locator().get<AuthRepository>().login(QStringLiteral("demo"), QStringLiteral("demo1234")));
        QVERIFY(ok);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Answers that the generated catalogue never gives, served from fixtures for these paths.
        writeFixture(m_fixtures, QStringLiteral("director.json"), R"([{"id":5101,"name":"x"}])");
        // The name is null and the single title has an id that cannot be decoded. An attempt to
        // read the titles would therefore throw, which lets personFallsBackToTheDirector() prove
        // that they are skipped.
        writeFixture(m_fixtures, QStringLiteral("data-actor_77.json"),
                     R"({"info":{"id":77,"name":null},"movies":[{"id":"not a number"}]})");
        // Has no "info" at all, unlike the record above, where "info" exists with a null name. The
        // first is a decoding error and the second an empty result.
        writeFixture(m_fixtures, QStringLiteral("data-actor_78.json"), R"({"movies":[]})");
        // The comment carries nothing but its id, which is expected to fail the decoding of the
        // whole title.
        writeFixture(m_fixtures, QStringLiteral("data-post_79.json"), R"({"id":79,"comments":[{"id":5}]})");
        DevService::Config config;
        config.decoy = false;
        // Points the service at the fixtures, which are written before it starts.
        config.dataDir = m_fixtures.path();
        m_service = std::make_unique<DevService>(config);
        QVERIFY2(m_service->start(), qPrintable(m_service->errorString()));
        setupLocator();
        setUnauthorizedHandler([this] { ++m_unauthorized; });
        AppData::resetForTests();
    }

    void init()
    {
        // The timeouts are shared by the whole process, and overallTimeoutReachesTheCaller()
        // shrinks them, so the defaults are put back before each test.
        gatewayTimeouts() = GatewayTimeouts{};
        registerClientFor(m_service->host());
        m_service->clearFaults();
        // init() also runs before each row of a data-driven test, so onlyTarget() sees the request
        // of that row alone.
        m_service->clearRequests();
        m_unauthorized = 0;
    }

    void cleanupTestCase()
    {
        wait(AppData::saveAccessToken(QString()));
        locator().unregister<HttpClient>();
        // Delivers the pending deleteLater() deletions now, as no event loop will run for them
        // after the last test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Each row pairs a set of filters with the exact target expected. Fields that are not set must
    // not appear in it, and per_page=30 is added without being asked for.
    void postListQueries_data()
    {
        QTest::addColumn<FilterParams>("params");
        QTest::addColumn<QString>("target");
        FilterParams firstPage;
        firstPage.page = 1;
        QTest::newRow("page only") << firstPage << kApi + "/get-posts?page=1&per_page=30";
        // Lists turn into indexed keys, so the genres 12 and 40 become genres[0]=12 and
        // genres[1]=40. The query has an order of its own: maxyear comes before minyear although
        // it is assigned after it.
        FilterParams example;
        example.page = 2;
        example.genres = {QStringLiteral("12"), QStringLiteral("40")};
        example.dubble = {QStringLiteral("dub")};
        example.minyear = 1990;
        example.maxyear = 2020;
        example.order = QStringLiteral("imdb");
        QTest::newRow("example") << example
                                 << kApi + "/get-posts?page=2&per_page=30&genres[0]=12&genres[1]=40&dubble[0]=dub"
                                           "&maxyear=2020&minyear=1990&order=imdb";
        // The genres are deliberately unsorted, as the order given by the caller has to be kept.
        FilterParams threeGenres;
        threeGenres.page = 1;
        threeGenres.genres = {QStringLiteral("44"), QStringLiteral("12"), QStringLiteral("40")};
        QTest::newRow("three genres") << threeGenres
                                      << kApi + "/get-posts?page=1&per_page=30&genres[0]=44&genres[1]=12&genres[2]=40";
        FilterParams search;
        search.page = 1;
        // The ampersand has to become %26, or it would end the search value and begin a new
        // parameter. The space is expected as %20 and the Persian letters as their UTF-8 bytes, so
        // ر gives %D8%B1.
        search.search = QStringLiteral("راز گم&x");
        QTest::newRow("persian search")
            << search << kApi + "/get-posts?page=1&per_page=30&search=%D8%B1%D8%A7%D8%B2%20%DA%AF%D9%85%26x";
        FilterParams all;
        all.page = 3;
        all.articles = {QStringLiteral("15")};
        all.countries = {QStringLiteral("101")};
        all.post_type = QStringLiteral("movies");
        // A false value is sent as is_special=false. It differs from an unset field, which leaves
        // no trace in the query.
        all.is_special = false;
        all.theme = QStringLiteral("301");
        all.collection = QStringLiteral("401");
        QTest::newRow("route fields") << all
                                      << kApi + "/get-posts?page=3&per_page=30&articles[0]=15&countries[0]=101"
                                                "&post_type=movies&is_special=false&theme=301&collection=401";
    }

    void postListQueries()
    {
        QFETCH(FilterParams, params);
        QFETCH(QString, target);
        const QList<Post> posts = wait(repo().getAllPost(params));
        // Just the request matters here; the decoding of the answer is covered by
        // filteredPostsAreDecoded().
        Q_UNUSED(posts);
        QCOMPARE(onlyTarget(*m_service), target);
        // No row sets recent_view, and such lists are expected to go out without a token. The test
        // of the viewing history checks the opposite case.
        QCOMPARE(lastHeader(*m_service, QStringLiteral("authorization")), QString());
    }

    void filteredPostsAreDecoded()
    {
        FilterParams params;
        params.page = 1;
        params.genres = {QStringLiteral("12")};
        params.order = QStringLiteral("imdb");
        const QList<Post> posts = wait(repo().getAllPost(params));
        // With fewer posts the loop below would compare little or nothing.
        QVERIFY(posts.size() >= 3);
        // Starts at 1 because each post is compared with the one before it. The ratings are
        // compared as text, and a missing one counts as an empty string, so it may only stand at
        // the end.
        for (qsizetype i = 1; i < posts.size(); ++i)
            QVERIFY(posts[i - 1].imdb_rate.value_or(QString()) >= posts[i].imdb_rate.value_or(QString()));
        QVERIFY(posts.first().genres_name->contains(QStringLiteral("اکشن")));
        QVERIFY(posts.first().image->startsWith(QStringLiteral("https://") + m_service->host() + "/images/"));
    }

    void recentViewSendsTheTokenAndReadsTheHistory()
    {
        signIn();
        QVERIFY(wait(repo().sendVisit(1005)));
        QVERIFY(wait(repo().sendVisit(2003)));
        // Drops the login and the two visits from the log, so that the list request is the only
        // one left for onlyTarget().
        m_service->clearRequests();
        FilterParams params;
        params.page = 1;
        params.recent_view = true;
        const QList<Post> posts = wait(repo().getAllPost(params));
        QCOMPARE(onlyTarget(*m_service), kApi + "/get-posts?page=1&per_page=30&recent_view=true");
        QVERIFY(lastHeader(*m_service, QStringLiteral("authorization")).startsWith(QStringLiteral("Bearer tv")));
        QVERIFY(posts.size() >= 2);
        // The history is expected newest first: 1005 was visited before 2003, so 2003 leads.
        QCOMPARE(posts[0].id, 2003);
        QCOMPARE(posts[1].id, 1005);
    }

    // The number in "which" selects the call in the switch of pagedListQueries(), so a new row
    // needs a matching case there.
    void pagedListQueries_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("target");
        QTest::newRow("genres") << 0 << kApi + "/get-all-categories/genres?page=1&per_page=1000";
        // The taxonomy name passed for this row already holds a query, "articles?is_main=1", so
        // the paging has to be joined with "&" instead of a second "?". No size is passed either,
        // which gives per_page=15.
        QTest::newRow("main articles") << 1 << kApi + "/get-all-categories/articles?is_main=1&page=2&per_page=15";
        // An empty search text leaves the parameter out, as the next row shows by contrast.
        QTest::newRow("collections") << 2 << kApi + "/list-all-collection?page=1&per_page=20";
        QTest::newRow("collections search") << 3 << kApi + "/list-all-collection?page=2&per_page=20&search=ab";
        QTest::newRow("actors") << 4 << kApi + "/list-all-actors?per_page=30&page=2&is_stars=true";
        QTest::newRow("themes") << 5 << kApi + "/get-mazmon";
        QTest::newRow("person") << 6 << kApi + "/data-actor/5003";
        QTest::newRow("title") << 7 << kApi + "/data-post/1001";
    }

    // Some cases check the answer as well, but the rows on later pages are there for their query
    // alone, so their results are dropped.
    void pagedListQueries()
    {
        QFETCH(int, which);
        QFETCH(QString, target);
        switch (which) {
        case 0:
            QCOMPARE(wait(repo().getAllTaxonomy(QStringLiteral("genres"), 1000)).size(), 12);
            break;
        case 1:
            wait(repo().getAllTaxonomy(QStringLiteral("articles?is_main=1"), std::nullopt, 2));
            break;
        case 2:
            QCOMPARE(wait(repo().getAllColection(1, QString())).size(), 6);
            break;
        case 3:
            wait(repo().getAllColection(2, QStringLiteral("ab")));
            break;
        case 4:
            wait(repo().allActors(2));
            break;
        case 5:
            QCOMPARE(wait(repo().getAllMazmon()).size(), 6);
            break;
        case 6:
            QVERIFY(wait(repo().getActor(QStringLiteral("5003"))));
            break;
        case 7:
            QVERIFY(wait(repo().getPostData(QStringLiteral("1001"))));
            break;
        }
        // Shared by all the rows. It also requires that the operation made a single request.
        QCOMPARE(onlyTarget(*m_service), target);
    }

    void feedsCarryEverySectionKind()
    {
        const QList<IndexModel> home = wait(repo().index());
        QStringList kinds;
        for (const IndexModel& s : home)
            kinds << s.type.value_or(QString());
        for (const char* kind : {"category", "special", "mazmon_post", "stars", "bloger", "mazmon", "trales",
                                 "all_category", "youtube", "collection", "movie_introduction_box", "director"})
            QVERIFY2(kinds.contains(QLatin1String(kind)), kind);
        // The loop above has already made sure that a "director" section exists, so the iterator
        // can be used without comparing it with end().
        const auto director = std::find_if(home.begin(), home.end(),
                                           [](const IndexModel& s) { return s.type == "director"; });
        QVERIFY(!director->posts.isEmpty()); // read from "director"
        QVERIFY(!wait(repo().movie()).isEmpty());
        QVERIFY(!wait(repo().series()).isEmpty());
    }

    void titlesDecodeWithTheirLinks()
    {
        const auto film = wait(repo().getPostData(QStringLiteral("1001")));
        // The links are tested in the same condition as the title, because the lines below
        // dereference both.
        QVERIFY(film && film->movie_link_download);
        QVERIFY(!film->movie_link_download->dub.isEmpty());
        QCOMPARE(film->movie_link_download->dub.first().qualityLabel(), QStringLiteral("1080"));
        QVERIFY(film->movie_link_download->dub.first().link->startsWith(
            QStringLiteral("http://127.0.0.1:%1/").arg(m_service->mediaPort())));
        // Follows the thread down two levels: the first comment has a reply, and that reply has
        // exactly one of its own.
        QCOMPARE(film->comments.first().children.first().children.size(), 1);

        const auto series = wait(repo().getPostData(QStringLiteral("2002")));
        QVERIFY(series && !series->link_download.isEmpty());
        // A reference into the series, which stays alive until the end of the test.
        const ListElement& episode = series->link_download.first().list.first();
        QVERIFY(availableQualities(episode.dub).size() >= 4);
        QVERIFY(availableQualities(episode.sub).size() >= 2);

        const auto blog = wait(repo().getYoutubeOrBloggerData(QStringLiteral("3101")));
        QVERIFY(blog && blog->_video_url);
        QVERIFY(wait(repo().dailyPost()));
        QVERIFY(wait(repo().appUpdate()));
        const auto version = wait(repo().checkversion());
        QVERIFY(version && version->contains("current_version"));
    }

    void personFallsBackToTheDirector()
    {
        QVERIFY(!wait(repo().getActor(QStringLiteral("5101")))); // a director: no actor name
        // The same id that gave no actor is found as a director. The repository does not switch by
        // itself; the caller makes the second request after the empty result.
        const auto director = wait(repo().getDirector(QStringLiteral("5101")));
        QVERIFY(director && director->info && director->info->name);
        QVERIFY(!director->movies.isEmpty());
        // A null name gives nothing without decoding the titles (they would not decode).
        QVERIFY(!wait(repo().getActor(QStringLiteral("77"))));
    }

    // An answer that arrives but has the wrong shape throws DecodeError. It is not turned into the
    // empty result that a failed request gives, so callers have to expect both.
    void malformedAnswersReachTheCaller()
    {
        // "results" missing: the people are not taken from a bare array.
        QVERIFY_THROWS_EXCEPTION(DecodeError, wait(repo().allDirector(1)));
        // This record has no "info", in contrast to person 77, whose null name is a valid empty
        // answer.
        QVERIFY_THROWS_EXCEPTION(DecodeError, wait(repo().getActor(QStringLiteral("78"))));
        QVERIFY_THROWS_EXCEPTION(DecodeError, wait(repo().getPostData(QStringLiteral("79"))));
    }

    void directorsComeFromResults()
    {
        // Without the fixture the generated answer wraps the people in "results".
        QFile::rename(m_fixtures.filePath(QStringLiteral("director.json")),
                      m_fixtures.filePath(QStringLiteral("off.json")));
        // The renaming works while the service is running, and with the file out of the way the
        // generated answer is served.
        const QList<Post> people = wait(repo().allDirector(1));
        // Put back before the checks, because a failing QCOMPARE returns at once and would leave
        // the fixture missing for whatever runs next.
        QFile::rename(m_fixtures.filePath(QStringLiteral("off.json")),
                      m_fixtures.filePath(QStringLiteral("director.json")));
        QCOMPARE(onlyTarget(*m_service), kApi + "/director?page=1&per_page=30&is_featured=true");
        QCOMPARE(people.size(), 8);
        QCOMPARE(people.first().id, 5101);
    }

    void writesSendTheirBodies()
    {
        signIn();
        m_service->clearRequests();
        struct Case {
            // A plain function pointer is enough, since the lambdas in the table capture nothing.
            // Each request starts only when the loop calls its entry, so the log grows one case at
            // a time.
            QCoro::Task<bool> (*send)(MainRepository&);
            QString path;
            QString body;
        };
        // The table pins details that are easy to break: the visit sends post_id as text while the
        // comment sends a number, the add flag becomes 1 or 0, and a missing parent comment or
        // part leaves its key out instead of sending null.
        const Case cases[] = {
            {[](MainRepository& r) { return r.sendVisit(1001); }, "/track-visit",
             R"({"post_id":"1001","device_type":"windows_app","os":"Windows"})"},
            {[](MainRepository& r) { return r.sendComment(1001, QStringLiteral("عالی بود")); }, "/send-comment",
             R"({"post_id":1001,"message":"عالی بود"})"},
            {[](MainRepository& r) { return r.sendComment(1001, QStringLiteral("موافقم"), QStringLiteral("9001")); },
             "/send-comment", R"({"post_id":1001,"message":"موافقم","parent_comment":"9001"})"},
            {[](MainRepository& r) { return r.addWatchList(1004, true); }, "/add-watch-list",
             R"({"post":1004,"add":1})"},
            {[](MainRepository& r) { return r.addWatchList(1004, false); }, "/add-watch-list",
             R"({"post":1004,"add":0})"},
            {[](MainRepository& r) { return r.seeSeries(2001, 20011, 200111, QStringLiteral("add")); }, "/see-series",
             R"({"product_id":2001,"id_season":20011,"id_part":200111,"type":"add"})"},
            {[](MainRepository& r) { return r.seeSeries(2001, 20011, std::nullopt, QStringLiteral("remove")); },
             "/see-series", R"({"product_id":2001,"id_season":20011,"type":"remove"})"},
            {[](MainRepository& r) { return r.sendReport(1001, QStringLiteral("لینک خراب است")); }, "/send-gozaresh",
             R"({"post_id":1001,"message":"لینک خراب است"})"},
        };
        for (const Case& c : cases) {
            // The path serves as the failure message, as the loop would otherwise not show which
            // case went wrong.
            QVERIFY2(wait(c.send(repo())), qPrintable(c.path));
            QCOMPARE(lastBody(*m_service), c.body);
            const QJsonArray log = m_service->requests();
            // The log is not cleared between the cases, so the newest entry is the one that
            // belongs to this call.
            QCOMPARE(log.last().toObject()[QStringLiteral("target")].toString(), kApi + c.path);
        }
        // The written comment and the seen mark show in the title's record.
        const auto film = wait(repo().getPostData(QStringLiteral("1001")));
        QVERIFY(std::any_of(film->comments.begin(), film->comments.end(),
                            [](const Comment& c) { return c.content == QStringLiteral("عالی بود"); }));
        const auto series = wait(repo().getPostData(QStringLiteral("2001")));
        // The mark is expected to stand even though a "remove" without a part was sent after the
        // "add".
        QCOMPARE(series->link_download.first().list.first().see, true);
    }

    void serviceFailuresGiveNeutralResults()
    {
        // Every call up to the next registration goes to this other host. Each must give its
        // neutral value, an empty list, no value or false, without throwing.
        registerClientFor(refusedDomain());
        QVERIFY(wait(repo().index()).isEmpty());
        QVERIFY(!wait(repo().getPostData(QStringLiteral("1001"))));
        QVERIFY(!wait(repo().sendComment(1001, QStringLiteral("x"))));
        QVERIFY(!wait(repo().getActor(QStringLiteral("5001"))));
        QVERIFY(!wait(repo().checkVersionWithResponse()));

        // Back to the running service, so that the next failure is a real answer with status 500
        // and not a lost connection.
        registerClientFor(m_service->host());
        m_service->setFault(kApi + "/get-mazmon", QStringLiteral("status:500"));
        QVERIFY(wait(repo().getAllMazmon()).isEmpty());
    }

    void overallTimeoutReachesTheCaller()
    {
        // Shortened so that the hanging answer is given up quickly; init() restores the defaults
        // before a further test.
        gatewayTimeouts() = GatewayTimeouts{std::chrono::milliseconds(20), 5};
        m_service->setFault(kApi + "/p/windows/index", QStringLiteral("hang"));
        // Unlike a refused connection or a status 500, which index() and its neighbours turn into
        // neutral results, the overall timeout is thrown to the caller.
        QVERIFY_THROWS_EXCEPTION(OverallTimeout, wait(repo().index()));
        // init() clears faults just before a test, and none follows this one, so the hang is
        // lifted here.
        m_service->clearFaults();
    }
};

// Provides a main() with a QCoreApplication, which gives the awaited network calls an event loop
// without needing a display.
QTEST_GUILESS_MAIN(CatalogueServiceTest)
#include "catalogue_service_test.moc"
