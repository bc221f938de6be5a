// Pages opened and closed through the router, one after another, while everything they ask for
// hangs: a title, its links, a listing, a person and the player (its clip on a media port that
// never answers). Events are processed between pages, so each page has started its requests and
// timers before it is closed. Afterwards:
//   - every closed page is gone (none kept alive by a request, a timer or the router);
//   - once the hanging requests are let go and the picture caches are trimmed, the process holds
//     no more memory than after the warm-up rounds (a reply, a decoder or an engine left behind
//     shows up as growth);
//   - under AddressSanitizer (scripts/test.sh --sanitize) nothing touched a closed page.
#include "config/di/di.h"
#include "config/router/app_router.h"
#include "config/router/route_table.h"
#include "core/images/image_loader.h"
#include "core/network/unauthorized_hook.h"
#include "core/storage/app_data.h"
#include "core/style/app_styles.h"
#include "features/home/data/model/index_model.h"
#include "features/home/data/model/post_details_model.h"
#include "features/home/data/player/post_player_arguments.h"
#include "features/home/presentation/page/post_details_page/post_details_page.h"
#include "support/dev_service.h"
#include "support/host_fixture.h"
#include "support/router_shell.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPixmapCache>
#include <QPointer>
#include <QTest>
#include <QThreadPool>

#include <malloc.h>
#include <unistd.h>

using namespace tavora::di;
using namespace tavora::home;
using namespace tavora::images;
using namespace tavora::net;
using namespace tavora::routing;
using namespace tavora::storage;
using namespace tavora::style;

using testsupport::DevService;
using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

constexpr int kChurnPages = 100;
// The first pages fill what the process keeps once and then reuses (glyph and style caches,
// connection pools, the video engine's libraries, the memory allocator's arenas): resident
// memory climbs by a few megabytes over the first few dozen pages and then stays level, however
// many pages follow. The figure is taken once that level is reached.
constexpr int kWarmUpPages = 50;
// Resident memory after the churn may exceed the figure after the warm-up by this fraction.
constexpr double kAllowedGrowth = 0.05;

// The clip the player is sent to; the media service holds its request open.
const QString kClip = u"/film-360.mkv"_s;

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer keeps freed blocks in quarantine and maps its own shadow memory: resident
// memory says nothing about what the program holds. It checks the freed pages itself.
constexpr bool kMeasureMemory = false;
#else
constexpr bool kMeasureMemory = true;
#endif

qint64 residentBytes()
{
    QFile statm(u"/proc/self/statm"_s);
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().simplified().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : -1;
}

// A page to open: its route and the argument the router hands it.
struct PageVisit {
    QString route;
    QVariant argument;
};

PostDetailsModel film(const QString& pictureBase)
{
    const Json j = {
        {"id", 1001},
        {"post_type", "movies"},
        {"title", "فیلم"},
        {"image", QString(pictureBase + u"/images/backdrop-01.jpg"_s).toStdString()},
        {"link_download", {{"dub", Json::array({{{"title", "720"}, {"link", "http://127.0.0.1:1/film-720.mkv"}}})}}}};
    return PostDetailsModel::fromJson(j);
}

QList<PageVisit> visits(const DevService& service, const DevService& media)
{
    PostPlayerArguments player;
    player.record = film(service.baseUrl());
    player.address = media.mediaUrl(kClip).toString();
    const IndexModel section = IndexModel::fromJson(Json::parse(R"({"title":"جدیدترین ها","type":"category"})"));
    return {
        {u"/movie-details"_s, 1001},
        {u"/post-link"_s, QVariant::fromValue(film(service.baseUrl()))},
        {u"/see-all"_s, QVariantList{QVariant::fromValue(section)}},
        {u"/actor-details"_s, u"5001"_s},
        {u"/post-player"_s, player.toRouteArgument()},
    };
}

// The routes under test, over a plain page at the bottom of the history.
QList<RouteDefinition> churnRoutes(const QList<PageVisit>& pages)
{
    QList<RouteDefinition> routes{{u"/base"_s, false, [] { return new QWidget; }}};
    for (const PageVisit& page : pages)
        routes.append(*findRoute(page.route));
    return routes;
}

// Runs the event loop for `ms`, deleting what was scheduled for deletion on the way.
void settle(int ms)
{
    QTest::qWait(ms);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class PageChurnTest : public QObject {
    Q_OBJECT
    std::unique_ptr<DevService> m_service;
    std::unique_ptr<DevService> m_media;
    std::unique_ptr<testsupport::RouterShell> m_shell;
    QList<PageVisit> m_visits;

    // Every service path, every picture and the clip hang until the faults are lifted.
    bool hangEverything()
    {
        const QJsonArray faults{QJsonObject{{u"path"_s, u"/wp-json/*"_s}, {u"fault"_s, u"hang"_s}},
                                QJsonObject{{u"path"_s, u"/images/*"_s}, {u"fault"_s, u"hang"_s}}};
        return m_service->control("POST", u"/__control/faults"_s, QJsonDocument(faults).toJson()).has_value();
    }

    // Opens and closes `count` pages, taking the kinds in turn; false when a page outlived
    // its close.
    bool churn(int count)
    {
        QList<QPointer<QWidget>> closed;
        for (int i = 0; i < count; ++i) {
            const PageVisit& visit = m_visits[i % m_visits.size()];
            if (!m_shell->router.push(visit.route, visit.argument))
                return false;
            closed.append(m_shell->router.currentPage());
            settle(40); // the page reads its argument and sends its requests
            m_shell->router.pop();
            settle(10);
        }
        settle(100);
        for (const QPointer<QWidget>& page : std::as_const(closed)) {
            if (page) {
                qWarning("a closed page is still alive: %s", page->metaObject()->className());
                return false;
            }
        }
        return true;
    }

    // Lets the hanging requests end, waits for the players' engines to be torn down and drops
    // the pictures kept in memory; returns the resident memory then.
    qint64 quietMemory()
    {
        m_service->clearFaults();
        settle(3000);
        QThreadPool::globalInstance()->waitForDone(60000);
        settle(200);
        ImageLoader::forCurrentHost().clearMemory();
        QPixmapCache::clear();
        malloc_trim(0);
        return residentBytes();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(QFile::exists(testsupport::mediaDir() + kClip), "run scripts/setup.sh to make the clips");
        m_service = std::make_unique<DevService>(DevService::Config{.decoy = false});
        QVERIFY2(m_service->start(), qPrintable(m_service->errorString()));
        // The clip's own service: its hanging answers hold its workers, so the first service's
        // controls stay free.
        m_media = std::make_unique<DevService>(
            DevService::Config{.decoy = false, .extraArguments = {u"--fault"_s, kClip + u"=hang"_s}});
        QVERIFY2(m_media->start(), qPrintable(m_media->errorString()));
        registerAppFonts();
        setupLocator();
        AppData::resetForTests();
        setUnauthorizedHandler([] {});
        testsupport::selectHost(testsupport::hostCandidate(m_service->host(), u"client-1"_s));

        m_visits = visits(*m_service, *m_media);
        m_shell = std::make_unique<testsupport::RouterShell>(churnRoutes(m_visits), QSize(1280, 800));
        m_shell->window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_shell->window));
        m_shell->router.replaceAll(u"/base"_s);
    }

    void cleanupTestCase()
    {
        m_shell.reset();
        m_service->clearFaults();
        settle(200);
        QThreadPool::globalInstance()->waitForDone(60000);
    }

    void pagesClosedWhileTheirRequestsHangLeaveNothingBehind()
    {
        // Warm-up: what is filled once is not part of the figure.
        QVERIFY(hangEverything());
        QVERIFY(churn(kWarmUpPages));
        const qint64 before = quietMemory();
        QVERIFY(before > 0);

        QVERIFY(hangEverything());
        QVERIFY(churn(kChurnPages));
        QCOMPARE(m_shell->router.depth(), 1);
        const qint64 after = quietMemory();
        qInfo("resident memory: %.1f MB after the warm-up, %.1f MB after %d pages", before / 1e6, after / 1e6,
              kChurnPages);

        if (kMeasureMemory)
            QVERIFY2(after <= before * (1 + kAllowedGrowth),
                     qPrintable(u"resident memory grew from %1 to %2 bytes"_s.arg(before).arg(after)));

        // The client still works: a title page opened now loads its title.
        m_shell->router.push(u"/movie-details"_s, 1001);
        QPointer<PostDetailsPage> page = qobject_cast<PostDetailsPage*>(m_shell->router.currentPage());
        QVERIFY(page);
        QTRY_VERIFY_WITH_TIMEOUT(page && page->details, 20000);
        QVERIFY(!page->failed);
        m_shell->router.pop();
        settle(50);
    }
};

QTEST_MAIN(PageChurnTest)
#include "page_churn_test.moc"
