// The listing opened from a video tile, with the real player view (Xvfb and GL): the video
// beside its related posts, nothing asked until the grid is scrolled to its end, then page 1
// of the video kind.
#include "config/di/locator.h"
#include "features/home/presentation/page/see_all_page.h"
#include "features/home/presentation/widgets/filter_panel/filter_panel.h"
#include "features/home/presentation/widgets/video_panel.h"
#include "features/home/repositories/main_repository.h"
#include "listing_fixture.h"

using namespace tavora::di;
using namespace tavora::home;
using namespace tavora::net;

using namespace listingtest;
using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

class ListingVideoTest : public QObject {
    Q_OBJECT
    std::unique_ptr<DevService> m_service;

private Q_SLOTS:
    void initTestCase() { m_service = startService(); }

    void videoTile()
    {
        SeeAllPage page(FilteredListing::fromRepository(locator().get<MainRepository>()));
        page.resize(1400, 900);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        m_service->clearRequests();
        const Post entry = Post::fromJson(Json::parse(
            R"({"id":3,"post_type":"youtube","youtube_link":"","related":[{"id":10,"post_type":"movies"},{"id":11,"post_type":"series"}]})"));
        const IndexModel section = IndexModel::fromJson(
            Json::parse(R"({"type":"youtube","posts":[{"id":3,"post_type":"youtube"}]})"));
        page.setRouteArgument(QVariantList{QVariant::fromValue(section), QVariant::fromValue(entry)});
        QVERIFY(page.video);
        QCOMPARE(page.items.size(), 2);
        QCOMPARE(page.items.at(1).id, std::optional<qint64>(11));
        QVERIFY(!page.showsPanel());
        QVERIFY(!page.filterPanel()->isVisible());
        QCOMPARE(page.pagedGrid()->shape().columns, 5);
        QCOMPARE(page.params.post_type, std::optional<QString>(u"youtube"_s));

        // The player: 16 : 9 at its column's width, on the start side of the grid; an entry
        // without a link says so over the picture.
        VideoPanel* player = page.videoController;
        QVERIFY(player);
        QTRY_VERIFY(player->isVisible() && player->width() > 0);
        QCOMPARE(player->height(), player->width() * 9 / 16);
        QVERIFY(player->mapTo(&page, QPoint()).x() > page.pagedGrid()->mapTo(&page, QPoint()).x());
        QCOMPARE(player->message(), VideoPanel::youtubeFailedText());

        QTest::qWait(200);
        QVERIFY(postQueries(*m_service).isEmpty());
        QSignalSpy loaded(&page, &FilteredListing::pageLoaded);
        Q_EMIT page.pagedGrid()->nearEnd();
        QVERIFY(loaded.wait(10000));
        QCOMPARE(postQueries(*m_service), QStringList{u"page=1&per_page=30&post_type=youtube"_s});
    }

    void cleanupTestCase()
    {
        locator().unregister<HttpClient>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_service.reset();
    }
};

QTEST_MAIN(ListingVideoTest)
#include "listing_video_test.moc"
