// The three feed pages against the stand-in service: which feed each asks for, what else it
// asks for on opening, and the section views it builds from the service's answer.

#include "config/di/locator.h"
#include "features/authentication/repositories/auth_repository.h"
#include "features/home/presentation/page/home_page.h"
#include "features/home/presentation/widgets/lazy_section_list.h"
#include "features/home/repositories/main_repository.h"
#include "features/movies/presentation/page/movies_page.h"
#include "features/profile/repositories/profile_repository.h"
#include "features/series/presentation/page/series_page.h"
#include "services/service_fixture.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

using namespace tavora::auth;
using namespace tavora::di;
using namespace tavora::home;
using namespace tavora::movies;
using namespace tavora::net;
using namespace tavora::profile;
using namespace tavora::series;
using namespace tavora::storage;

using namespace servicetest;
using Kind = SectionViewKind;

namespace {

const QString kWindows = QStringLiteral("/wp-json/api/v1/p/windows");

QByteArray sectionJson(const char* type)
{
    return QByteArray(R"({"title":"بخش","type":")") + type +
           R"(","taxonomy":"articles","taxonomy_id":"15","posts":[{"id":1001,"title":"الف","post_type":"movies"},{"id":1002,"title":"ب","post_type":"movies"}]})";
}

QByteArray feedJson(std::initializer_list<const char*> types)
{
    QByteArrayList sections;
    for (const char* type : types)
        sections << sectionJson(type);
    return "[" + sections.join(',') + "]";
}

QList<Kind> kinds(const QList<SectionView>& views)
{
    QList<Kind> out;
    for (const SectionView& view : views)
        out << view.kind;
    return out;
}

QStringList paths(DevService& service)
{
    QStringList out;
    const QJsonArray log = service.requests();
    for (const QJsonValue& entry : log)
        out << entry.toObject()[QStringLiteral("path")].toString();
    return out;
}

} // namespace

class FeedPagesServiceTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_fixtures;
    std::unique_ptr<DevService> m_service;

    void writeFixture(const QString& name, const QByteArray& json)
    {
        QFile file(m_fixtures.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(json);
    }

    // Opens the page and waits until its feed is shown.
    template <class Page> std::unique_ptr<Page> open()
    {
        auto page = std::make_unique<Page>(
            FeedSources{locator().get<MainRepository>(), locator().get<ProfileRepository>()});
        QSignalSpy loaded(page.get(), &FeedPage::loaded);
        page->resize(1050, 634);
        page->show();
        if (!loaded.wait(20000))
            qWarning("the feed was not shown");
        return page;
    }

private Q_SLOTS:
    void initTestCase()
    {
        DevService::Config config;
        config.decoy = false;
        config.dataDir = m_fixtures.path();
        m_service = std::make_unique<DevService>(config);
        QVERIFY2(m_service->start(), qPrintable(m_service->errorString()));
        setupLocator();
        AppData::resetForTests();
        registerClientFor(m_service->host());
        QVERIFY(wait(locator().get<AuthRepository>().login(QStringLiteral("demo"), QStringLiteral("demo1234"))));
    }

    void init()
    {
        m_service->clearRequests();
        QFile::remove(m_fixtures.filePath(QStringLiteral("p_windows_index.json")));
        QFile::remove(m_fixtures.filePath(QStringLiteral("p_windows_movie.json")));
    }

    void cleanupTestCase()
    {
        wait(AppData::saveAccessToken(QString()));
        locator().unregister<HttpClient>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The home page's example feed: special, category, stars, an unknown type, the daily pick.
    void homeBuildsTheExampleFeed()
    {
        writeFixture(QStringLiteral("p_windows_index.json"),
                     feedJson({"special", "category", "stars", "no_such_type", "movie_introduction_box"}));
        auto page = open<HomePage>();
        QCOMPARE(kinds(page->views), (QList<Kind>{Kind::slider, Kind::moive, Kind::moive, Kind::artists,
                                                  Kind::dailyPost, Kind::closingSpace}));
        QVERIFY(!page->loading);
        QTRY_VERIFY(page->list()->builtView(0));
        // Opening the home page also refreshes the signed-in viewer's details.
        QTRY_VERIFY(paths(*m_service).contains(QStringLiteral("/wp-json/api/v1/get-info")));
        QVERIFY(paths(*m_service).contains(kWindows + QStringLiteral("/index")));
    }

    // Films and series ask for their own feed and nothing else; a first section of any type
    // still opens with the carousel and a poster row, and a capitalised type gives nothing.
    void filmAndSeriesFeeds()
    {
        writeFixture(QStringLiteral("p_windows_movie.json"), feedJson({"stars", "Category", "category"}));
        auto movies = open<MoviesPage>();
        QCOMPARE(kinds(movies->views), (QList<Kind>{Kind::slider, Kind::moive, Kind::moive, Kind::closingSpace}));
        QTest::qWait(300); // anything else it would ask for is sent by now
        QCOMPARE(paths(*m_service), QStringList{kWindows + QStringLiteral("/movie")});

        m_service->clearRequests();
        auto series = open<SeriesPage>();
        QVERIFY(!series->views.isEmpty());
        QCOMPARE(series->views.first().kind, Kind::slider);
        QTest::qWait(300);
        QCOMPARE(paths(*m_service), QStringList{kWindows + QStringLiteral("/serial")});
    }

    // The generated feeds of the stand-in give every page a carousel and some rows.
    void generatedFeedsShow()
    {
        auto home = open<HomePage>();
        QVERIFY(home->views.size() > 3);
        QVERIFY(!home->showsError());
        QTRY_VERIFY(home->list()->builtView(0));
    }
};

QTEST_MAIN(FeedPagesServiceTest)
#include "feed_pages_service_test.moc"
