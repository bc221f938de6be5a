// Service addresses that are not web addresses never reach libmpv: the player page and both
// video panels show their failure message and the engine's playlist stays empty.
#include "core/player/mpv_player.h"
#include "core/provider/tool_bar_provider.h"
#include "core/style/app_styles.h"
#include "features/home/data/player/post_player_arguments.h"
#include "features/home/presentation/page/post_details_page/post_player_page.h"
#include "features/home/presentation/widgets/video_panel.h"
#include "support/player_page.h"

#include <QApplication>
#include <QTest>

#include <memory>

using namespace tavora::home;
using namespace tavora::player;

Q_DECLARE_METATYPE(VideoPanel::Kind)

namespace {

const auto film = &testsupport::playerTestFilm;

void hostileAddresses()
{
    QTest::addColumn<QString>("address");
    QTest::newRow("local file") << QStringLiteral("file:///etc/hostname");
    QTest::newRow("edit list") << QStringLiteral("edl://file:///etc/hostname");
    QTest::newRow("capture device") << QStringLiteral("av://v4l2:/dev/video0");
}

// What the engine holds; "0" when nothing was ever handed to it.
QString playlistCount(MpvPlayer* player)
{
    return player->propertyString(QStringLiteral("playlist-count"));
}

PostDetailsModel series(const QString& address)
{
    PostDetailsModel record;
    record.post_type = QStringLiteral("series");
    record.title = QStringLiteral("سریال");
    ListElement episode;
    Dub dub;
    dub.q720 = address;
    episode.dub = dub;
    LinkDownload season;
    season.list = {episode};
    record.link_download = {season};
    return record;
}

} // namespace

class RefusedAddressesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { testsupport::preparePlayerPages(); }

    void panelsRefuse_data() { hostileAddresses(); }

    void panelsRefuse()
    {
        QFETCH(QString, address);
        for (const VideoPanel::Kind kind : {VideoPanel::Kind::standard, VideoPanel::Kind::youtube}) {
            VideoPanel panel(kind);
            panel.resize(400, 400);
            panel.show();
            QVERIFY(panel.player()->isValid());
            kind == VideoPanel::Kind::youtube ? panel.openYoutube(address) : panel.openVideo(address);
            QCOMPARE(panel.message(), kind == VideoPanel::Kind::youtube ? VideoPanel::youtubeFailedText()
                                                                        : VideoPanel::videoFailedText());
            // The engine starts once the video back end has loaded; what was asked for before
            // then runs as it starts, so a refused address would show here as one entry.
            QTRY_COMPARE_WITH_TIMEOUT(playlistCount(panel.player()), QStringLiteral("0"), 15000);
            QVERIFY(panel.player()->playlist().isEmpty());
        }
    }

    void playerPageRefuses_data() { hostileAddresses(); }

    void playerPageRefuses()
    {
        QFETCH(QString, address);
        // A film, and a season (dubbed version) whose episode carries the address.
        const QList<PostPlayerArguments> cases{
            {.qualities = {}, .record = film(), .address = address, .dubbed = false},
            {.qualities = {},
             .record = series(address),
             .address = address,
             .dubbed = true,
             .seasonIndex = 0,
             .episodeIndex = 0,
             .label = QStringLiteral("720")},
        };
        for (const PostPlayerArguments& args : cases) {
            PostPlayerPage page(&testsupport::playerToolBar());
            page.resize(800, 450);
            page.show();
            page.setRouteArgument(args.toRouteArgument());
            QCOMPARE(page.message(), VideoPanel::videoFailedText());
            for (const QString& entry : page.player()->playlist())
                QVERIFY2(entry.isEmpty(), qPrintable(entry));
        }

        // A quality picked in the panel is checked the same way.
        PostPlayerPage page(&testsupport::playerToolBar());
        page.resize(800, 450);
        page.show();
        page.selectQuality(address, QStringLiteral("720"));
        QCOMPARE(page.message(), VideoPanel::videoFailedText());
        QTRY_COMPARE_WITH_TIMEOUT(playlistCount(page.player()), QStringLiteral("0"), 15000);
    }
};

int main(int argc, char** argv)
{
    qputenv("TAVORA_NO_AUDIO", "1");
    qputenv("TAVORA_NO_WAKE_LOCK", "1");
    QApplication app(argc, argv);
    RefusedAddressesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "refused_addresses_test.moc"
