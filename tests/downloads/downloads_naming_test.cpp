// The name a downloaded file gets, and the figures of a running download's progress.

#include "core/downloads/download_progress.h"
#include "core/downloads/file_naming.h"

#include <QCryptographicHash>
#include <QTest>

using namespace tavora::downloads;

namespace {
// Works out the expected tag independently of downloadFileName: the first 8 hex digits (4 bytes)
// of the SHA-256 of the link's UTF-8 text. The whole link goes in, query and fragment included, so
// two links that differ only there still get different tags.
QString hashOf(const QString& url)
{
    return QString::fromLatin1(QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha256).toHex().left(8));
}
} // namespace

// Calls the naming and progress functions directly, without a network or a folder. Qt Test runs a
// slot ending in _data before the slot it is named after, which then runs once per row. The values
// of a row must follow the order of the addColumn calls, and QFETCH finds them by column name.
class DownloadsNamingTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fileNames_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("suggested");
        QTest::addColumn<QString>("stem"); // the readable part before "-<hash>"
        QTest::addColumn<QString>("ext");

        // The row built from this leaves its stem empty, because where the name is cut depends on
        // maxFileNameBytes. fileNames then checks only the ending and the general bounds for it.
        const QString longStem(400, u'a');
        QTest::newRow("plain") << "http://f.example/s1/Movie.2020.1080p.mkv"
                               << ""
                               << "Movie.2020.1080p"
                               << ".mkv";
        QTest::newRow("percent-escapes") << "http://f.example/My%20Film.mp4"
                                         << ""
                                         << "My Film"
                                         << ".mp4";
        // The escapes are UTF-8: %D9%81 is one letter, so these eight bytes decode to four
        // characters.
        QTest::newRow("Persian name") << "http://f.example/%D9%81%DB%8C%D9%84%D9%85.mkv"
                                      << "" << QStringLiteral("فیلم") << ".mkv";
        // The slash inside the token is the trap: cutting at the last slash of the whole link
        // would give "def&y=1" instead of "x.mp4".
        QTest::newRow("query left out") << "http://f.example/a/x.mp4?token=abc/def&y=1"
                                        << ""
                                        << "x"
                                        << ".mp4";
        QTest::newRow("fragment left out") << "http://f.example/a/x.mp4#t=10"
                                           << ""
                                           << "x"
                                           << ".mp4";
        QTest::newRow("dot-dot segment") << "http://f.example/a/../x"
                                         << ""
                                         << "x"
                                         << "";
        // The last segment only turns into "../x" once it is decoded, so separators have to be
        // dealt with after decoding as well. The slash becomes an underscore and the leading dots
        // go, which leaves "_x".
        QTest::newRow("escaped dot-dot and slash") << "http://f.example/a/%2e%2e%2fx"
                                                   << ""
                                                   << "_x"
                                                   << "";
        // Decoded, this is "..\..\evil.sh". Both backslashes become underscores, the leading dots
        // go and the inner pair of dots shrinks to one, giving "_._evil.sh" before the hash is put
        // in.
        QTest::newRow("escaped backslashes") << "http://f.example/a/..%5C..%5Cevil.sh"
                                             << ""
                                             << "_._evil"
                                             << ".sh";
        QTest::newRow("control characters") << "http://f.example/a/ev%00il%0A.mp4"
                                            << ""
                                            << "evil"
                                            << ".mp4";
        // %E2%80%AE is U+202E, which makes the text after it display right to left: "vkm.exe"
        // would show as "exe.mkv". With the character dropped, the real extension stays visible.
        QTest::newRow("direction override") << "http://f.example/a/x%E2%80%AEvkm.exe"
                                            << ""
                                            << "xvkm"
                                            << ".exe";
        QTest::newRow("hidden file") << "http://f.example/a/.profile"
                                     << ""
                                     << "profile"
                                     << "";
        QTest::newRow("empty last segment") << "http://f.example/a/"
                                            << ""
                                            << "download"
                                            << "";
        QTest::newRow("no path") << "http://f.example"
                                 << ""
                                 << "download"
                                 << "";
        // Once the dots are stripped nothing is left, so the name falls back to "download", as it
        // does for a link with no last segment.
        QTest::newRow("only dots") << "http://f.example/a/..."
                                   << ""
                                   << "download"
                                   << "";
        QTest::newRow("very long name") << "http://f.example/" + longStem + ".mkv"
                                        << ""
                                        << ""
                                        << ".mkv";
        QTest::newRow("suggested name wins") << "http://f.example/a/"
                                             << "Show S01E02.mkv"
                                             << "Show S01E02"
                                             << ".mkv";
        // A suggested name gets the same cleaning as one taken from the link: its slashes turn
        // into underscores, so it cannot point to another folder.
        QTest::newRow("suggested path is flattened") << "http://f.example/get?id=1"
                                                     << "../../etc/passwd"
                                                     << "_._etc_passwd"
                                                     << "";
    }

    void fileNames()
    {
        QFETCH(QString, url);
        QFETCH(QString, suggested);
        QFETCH(QString, stem);
        QFETCH(QString, ext);
        const QString name = downloadFileName(url, suggested);
        if (!stem.isEmpty())
            QCOMPARE(name, stem + u'-' + hashOf(url) + ext);
        // This runs for the overlong row too, so a cut has to come out of the stem and leave the
        // hash and the extension whole.
        QVERIFY(name.endsWith(u'-' + hashOf(url) + ext));

        // Whatever came in, the name stays inside the folder and within bounds.
        QVERIFY(!name.contains(u'/') && !name.contains(u'\\'));
        QVERIFY(!name.contains(QStringLiteral("..")));
        QVERIFY(!name.startsWith(u'.'));
        // The limit counts UTF-8 bytes, not characters: a Persian letter takes two, so a name can
        // pass a character count and still be too long.
        QVERIFY(name.toUtf8().size() <= maxFileNameBytes);
        for (QChar c : name)
            QVERIFY(c.unicode() >= 0x20 && c.unicode() != 0x7f && c.unicode() != 0x202e);
        // Stable, and a name once settled survives being checked again unchanged.
        QCOMPARE(downloadFileName(url, suggested), name);
        QCOMPARE(sanitizeFileName(name), name);
    }

    void differentLinksNeverShareAName()
    {
        // By their last segment alone the first five would all be "e01.mkv" and the last two would
        // both fall back to "download". Only the hash of the full link keeps them apart.
        const QStringList links = {
            "http://f.example/720/e01.mkv",
            "http://f.example/1080/e01.mkv",
            "http://g.example/720/e01.mkv",
            "http://f.example/720/e01.mkv?sig=1",
            "http://f.example/720/e01.mkv?sig=2",
            "http://f.example/a/",
            "http://f.example/b/",
        };
        QSet<QString> names;
        for (const QString& link : links) {
            const QString name = downloadFileName(link);
            // No name is a substring of another, so the folder can never be mistaken either.
            for (const QString& other : std::as_const(names))
                QVERIFY2(!name.contains(other) && !other.contains(name), qPrintable(name + " / " + other));
            names.insert(name);
        }
        QCOMPARE(names.size(), links.size());
    }

    void urlHasFileName_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("expected");
        QTest::newRow("file") << "http://f.example/a/x.mp4?x=1" << true;
        QTest::newRow("trailing slash") << "http://f.example/a/" << false;
        QTest::newRow("no path") << "http://f.example" << false;
        // A segment of dots would be cleaned away to nothing, so it does not count as a file name.
        QTest::newRow("dots only") << "http://f.example/a/.." << false;
    }

    void urlHasFileName()
    {
        QFETCH(QString, url);
        QFETCH(bool, expected);
        // The leading :: is needed: a plain call would find this slot, which has the same name and
        // takes no arguments.
        QCOMPARE(::urlHasFileName(url), expected);
    }

    void speedAveragesTheLastFiveSamples()
    {
        // Each call is i MB received in the 1000 ms since time 0, so each sample is i MB/s. The
        // last five average (5+4+3+2+1)/5 = 3, whereas all seven would average 4, so the check
        // shows that old samples are really dropped.
        QList<qint64> samples;
        // Rates since the start of 7, 6, 5, 4, 3, 2 and 1 MB/s; the first two fall out.
        for (int i = 7; i >= 1; --i)
            downloadprogress::addSample(0, qint64(i) * 1048576, samples, 1000);
        QCOMPARE(samples.size(), 5);
        QCOMPARE(downloadprogress::averageSpeed(samples), qint64(3) * 1048576);
        // Nothing received, or no time gone: no sample.
        downloadprogress::addSample(0, 0, samples, 1000);
        // Start and current time are equal here, so a rate would mean dividing by zero.
        downloadprogress::addSample(1000, 1048576, samples, 1000);
        QCOMPARE(samples.size(), 5);
        QCOMPARE(downloadprogress::averageSpeed({}), qint64(0));
    }

    // Reports come at most once a second, never without a known total, and carry the
    // bytes, the size, the speed and the time left.
    void trackerReports()
    {
        downloadprogress::Tracker tracker(0);
        QVERIFY(!tracker.onChunk(1048576, -1, 5000)); // no total: nothing, not even a sample
        // Only 500 ms after the start, so there is no report yet, but the sample of 2 MB/s is kept
        // and counts in the next report.
        QVERIFY(!tracker.onChunk(1048576, 2097152, 500));
        const auto report = tracker.onChunk(1048576, 2097152, 1000);
        QVERIFY(report);
        QCOMPARE(report->received, qint64(1048576));
        QCOMPARE(report->total, qint64(2097152));
        QVERIFY(report->confirmed);
        QCOMPARE(downloadPercent(*report), 50);
        // Samples: 2 MB/s at 0.5 s, 1 MB/s at 1 s (time left), 1 MB/s again (speed).
        QCOMPARE(report->bytesPerSecond, double((2097152 + 1048576 + 1048576) / 3));
        // The time left is worked out before the third sample goes in: 1048576 bytes remain, and
        // the average is then (2+1)/2 = 1.5 MB/s, or 1572864 bytes per second, giving about 0.67
        // s. The speed above averages all three samples, in whole bytes.
        QCOMPARE(report->secondsLeft, 1048576.0 / 1572864.0);
        // 999 ms after the last report is still too soon; the call at 2000 is exactly one second
        // after it and reports.
        QVERIFY(!tracker.onChunk(2000000, 2097152, 1999));
        const auto later = tracker.onChunk(2096000, 2097152, 2000);
        QVERIFY(later);
        QCOMPARE(downloadPercent(*later), 99); // truncated, never rounded up to 100 early
    }

    // A resumed transfer: the kept bytes count towards the percent and the time left, never
    // towards the speed.
    void trackerLeavesTheKeptPartOutOfTheSpeed()
    {
        downloadprogress::Tracker tracker(0);
        // With 10 MB kept, the chunk at 11 MB means 1 MB came in during the first second. The
        // percent uses the full count, 11 of 20, and the 9 MB remaining take 9 s at 1 MB/s.
        // Without the base the speed would read 11 MB/s.
        tracker.setBase(10 * 1048576);
        const auto report = tracker.onChunk(11 * 1048576, 20 * 1048576, 1000);
        QVERIFY(report);
        QCOMPARE(downloadPercent(*report), 55);
        QCOMPARE(report->bytesPerSecond, 1048576.0);
        QCOMPARE(report->secondsLeft, 9.0);
    }
};

QTEST_GUILESS_MAIN(DownloadsNamingTest)
#include "downloads_naming_test.moc"
