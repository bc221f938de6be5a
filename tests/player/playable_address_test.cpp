// Which service addresses may reach the video engine: web addresses only, and through the
// ytdl hook only https. libmpv itself would open local files, edit lists, capture devices,
// sockets and shares.
#include "core/player/playable_address.h"

#include <QTest>

using namespace tavora::player;

// Each address is judged twice, once for direct playback and once for the ytdl hook, so a row
// states both verdicts and a change to one rule cannot silently alter the other.
class PlayableAddressTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void addresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("direct"); // the player page and the standard panel
        QTest::addColumn<bool>("ytdl");   // the YouTube panel
        QTest::newRow("https") << QStringLiteral("https://media.example/film.mkv?sig=1") << true << true;
        // The one row where the verdicts differ: plain http plays directly, also with a port and a
        // numeric host, but is refused for the hook.
        QTest::newRow("http") << QStringLiteral("http://127.0.0.1:8080/film.mkv") << true << false;
        // Schemes are compared without regard to case, as URLs define them.
        QTest::newRow("scheme in capitals") << QStringLiteral("HTTPS://media.example/a.mkv") << true << true;
        QTest::newRow("youtube") << QStringLiteral("https://www.youtube.com/watch?v=abc") << true << true;
        QTest::newRow("local file") << QStringLiteral("file:///etc/hostname") << false << false;
        QTest::newRow("bare path") << QStringLiteral("/etc/hostname") << false << false;
        QTest::newRow("edit list") << QStringLiteral("edl://%20%/etc/hostname") << false << false;
        QTest::newRow("capture device") << QStringLiteral("av://v4l2:/dev/video0") << false << false;
        QTest::newRow("screen capture") << QStringLiteral("av://x11grab::0") << false << false;
        QTest::newRow("socket") << QStringLiteral("tcp://127.0.0.1:9000") << false << false;
        QTest::newRow("descriptor") << QStringLiteral("fd://0") << false << false;
        QTest::newRow("share") << QStringLiteral("smb://host/share/a.mkv") << false << false;
        // The outer scheme decides. The https address inside does not make the ytdl: form
        // acceptable.
        QTest::newRow("ytdl prefix") << QStringLiteral("ytdl://https://x.example/v") << false << false;
        // The address is not trimmed before the check, so one blank in front is enough to refuse
        // it.
        QTest::newRow("leading blank") << QStringLiteral(" https://media.example/a.mkv") << false << false;
        // Three slashes leave the host empty and make /etc/hostname the path, so a scheme of https
        // is not sufficient without a host.
        QTest::newRow("no host") << QStringLiteral("https:///etc/hostname") << false << false;
        QTest::newRow("empty") << QString() << false << false;
    }

    void addresses()
    {
        QFETCH(QString, address);
        QFETCH(bool, direct);
        QFETCH(bool, ytdl);
        QCOMPARE(isPlayableAddress(address), direct);
        // The second argument asks for the stricter rule of the hook; leaving it out, as above,
        // gives the direct one.
        QCOMPARE(isPlayableAddress(address, true), ytdl);
    }
};

QTEST_GUILESS_MAIN(PlayableAddressTest)
#include "playable_address_test.moc"
