// The words on a running download's row: percent, size, speed and time left, from the
// figures the engine and a kept part give.

#include "core/downloads/download_progress.h"
#include "features/profile/presentation/widgets/download_progress_text.h"

#include <QTest>

using namespace tavora::downloads;
using namespace tavora::profile;

namespace {

// A megabyte is 1024 * 1024 bytes here, so 5 * megabyte is expected to read "5.00 MB".
constexpr qint64 megabyte = 1048576;

// Builds a report as it looks once a rate is known. It starts from startReport, because the size
// is worded only for a progress made that way; speed and time left are then set by hand, so each
// row picks its own figures.
DownloadProgress measured(qint64 received, qint64 total, double bytesPerSecond, double secondsLeft)
{
    DownloadProgress p = downloadprogress::startReport(received, total);
    p.bytesPerSecond = bytesPerSecond;
    p.secondsLeft = secondsLeft;
    return p;
}

// Sets the two byte counts and leaves the other fields at their defaults. The same counts passed
// through startReport would also give a size text.
DownloadProgress kept(qint64 received, qint64 total)
{
    DownloadProgress p;
    p.received = received;
    p.total = total;
    return p;
}

} // namespace

// The first table feeds hand-made figures to the wording alone. The tracker tests below run real
// chunk reports through the same wording, so a failure only there points at the tracker's
// arithmetic.
class DownloadProgressTextTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void words_data()
    {
        QTest::addColumn<DownloadProgress>("progress");
        QTest::addColumn<int>("percent");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("speed");
        QTest::addColumn<QString>("remaining");

        // With no figures at all the percent is 0 and the three texts are empty, so the row has
        // nothing to show beside it.
        QTest::newRow("nothing yet") << DownloadProgress{} << 0 << QString() << QString() << QString();
        // Before the server answers, a kept part gives its percent only.
        QTest::newRow("kept part") << kept(45, 100) << 45 << QString() << QString() << QString();
        // 5 of 20 MB is 25 percent. The size is known at once, while speed and time left stay
        // empty until something has been measured.
        QTest::newRow("resumed, not measured") << downloadprogress::startReport(5 * megabyte, 20 * megabyte) << 25
                                               << QStringLiteral("5.00 MB / 20.00 MB") << QString() << QString();
        // 1398101 / 1048576 is 1.333, shown as 1.33, and 0.6667 seconds rounds up to 1.
        QTest::newRow("measured") << measured(megabyte, 2 * megabyte, 1398101, 0.6667) << 50
                                  << QStringLiteral("1.00 MB / 2.00 MB") << QStringLiteral("1.33 MB/s")
                                  << QStringLiteral("1 ثانیه");
        // 2096000 of 2097152 bytes is 99.945 percent. The percent is cut to 99, so 100 never shows
        // before the last byte, while the size, 1.9989 MB, rounds to 2.00.
        QTest::newRow("percent truncated")
            << measured(2096000, 2 * megabyte, megabyte, 1) << 99 << QStringLiteral("2.00 MB / 2.00 MB")
            << QStringLiteral("1.00 MB/s") << QStringLiteral("1 ثانیه");
        QTest::newRow("every byte") << measured(700 * megabyte, 700 * megabyte, 3 * megabyte, 0) << 100
                                    << QStringLiteral("700.00 MB / 700.00 MB") << QStringLiteral("3.00 MB/s")
                                    << QStringLiteral("0 ثانیه");
        // A measured zero differs from no measurement: speed and time left are worded as zeros
        // instead of being left empty. The 1000 bytes are under 0.001 MB and so read 0.00.
        QTest::newRow("measured as nothing") << measured(0, 1000, 0, 0) << 0 << QStringLiteral("0.00 MB / 0.00 MB")
                                             << QStringLiteral("0.00 MB/s") << QStringLiteral("0 ثانیه");
        // A server may send more than it announced. The percent is not capped, 1200 / 1000 giving
        // 120, but a negative time left is shown as 0 seconds.
        QTest::newRow("more than announced")
            << measured(1200, 1000, 10, -20) << 120 << QStringLiteral("0.00 MB / 0.00 MB")
            << QStringLiteral("0.00 MB/s") << QStringLiteral("0 ثانیه");
        // From here on the total is a single byte, since only the time matters. 59.6 rounds to 60
        // and is still worded in seconds, not as one minute.
        QTest::newRow("59.6 s rounds up") << measured(0, 1, 1, 59.6) << 0 << QStringLiteral("0.00 MB / 0.00 MB")
                                          << QStringLiteral("0.00 MB/s") << QStringLiteral("60 ثانیه");
        QTest::newRow("42 s") << measured(0, 1, 1, 42) << 0 << QStringLiteral("0.00 MB / 0.00 MB")
                              << QStringLiteral("0.00 MB/s") << QStringLiteral("42 ثانیه");
        // 187 is 3 * 60 + 7, so minutes come with their seconds.
        QTest::newRow("187 s") << measured(0, 1, 1, 187) << 0 << QStringLiteral("0.00 MB / 0.00 MB")
                               << QStringLiteral("0.00 MB/s") << QStringLiteral("3 دقیقه 7 ثانیه");
        // 3725 is 3600 + 2 * 60 + 5. From an hour up, the text gives hours and minutes and drops
        // the 5 seconds.
        QTest::newRow("3725 s") << measured(0, 1, 1, 3725) << 0 << QStringLiteral("0.00 MB / 0.00 MB")
                                << QStringLiteral("0.00 MB/s") << QStringLiteral("1 ساعت 2 دقیقه");
        QTest::newRow("2 h 5 min") << measured(0, 1, 1, 7500) << 0 << QStringLiteral("0.00 MB / 0.00 MB")
                                   << QStringLiteral("0.00 MB/s") << QStringLiteral("2 ساعت 5 دقیقه");
    }

    void words()
    {
        QFETCH(DownloadProgress, progress);
        QFETCH(int, percent);
        QFETCH(QString, size);
        QFETCH(QString, speed);
        QFETCH(QString, remaining);
        const DownloadProgressText text = downloadProgressText(progress);
        QCOMPARE(text.percent, percent);
        QCOMPARE(text.size, size);
        QCOMPARE(text.speed, speed);
        QCOMPARE(text.remaining, remaining);
    }

    // The progress step's reports, worded: one second after the start the average rate is
    // the bytes received.
    void trackerReportsInWords_data()
    {
        QTest::addColumn<qint64>("received");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("speed");
        QTest::addColumn<QString>("remaining");
        // 10 bytes in one second leave 596 at 10 bytes per second, which is 59.6 seconds. The
        // casts are needed because QTest requires each value to have exactly its column's type.
        QTest::newRow("59.6 s left") << qint64(10) << qint64(606) << QStringLiteral("0.00 MB/s")
                                     << QStringLiteral("60 ثانیه");
        QTest::newRow("3725 s left") << qint64(1) << qint64(3726) << QStringLiteral("0.00 MB/s")
                                     << QStringLiteral("1 ساعت 2 دقیقه");
        // With a rate of zero the time left cannot come from a division, and 0 seconds is
        // expected.
        QTest::newRow("nothing received")
            << qint64(0) << qint64(1000) << QStringLiteral("0.00 MB/s") << QStringLiteral("0 ثانیه");
        // 8 MB remain at 4 MB/s, which makes 2 seconds.
        QTest::newRow("4 MB/s") << 4 * megabyte << 12 * megabyte << QStringLiteral("4.00 MB/s")
                                << QStringLiteral("2 ثانیه");
    }

    void trackerReportsInWords()
    {
        QFETCH(qint64, received);
        QFETCH(qint64, total);
        QFETCH(QString, speed);
        QFETCH(QString, remaining);
        // Times are in milliseconds and the clock starts at 0, so the chunk at 1000 is exactly one
        // second in.
        downloadprogress::Tracker tracker(0);
        const auto report = tracker.onChunk(received, total, 1000);
        // The tracker may hold a report back, so the result must be checked before it is
        // dereferenced.
        QVERIFY(report);
        const DownloadProgressText text = downloadProgressText(*report);
        QCOMPARE(text.speed, speed);
        QCOMPARE(text.remaining, remaining);
    }

    // The time left uses the average before the report's own speed sample; the speed counts
    // that sample once more.
    void trackerSpeedAndTimeLeft()
    {
        downloadprogress::Tracker tracker(0);
        QVERIFY(!tracker.onChunk(megabyte, 2 * megabyte, 500)); // 2 MB/s, not reported yet
        // The byte count is the running total, not the size of the chunk: no new bytes came in the
        // second half second, so the rate falls to 1 MB over 1 s. The average of 2 and 1 is 1.5
        // MB/s, which gives 0.67 seconds for the last megabyte; counting the 1 again gives 4 / 3,
        // or 1.33 MB/s.
        const auto report = tracker.onChunk(megabyte, 2 * megabyte, 1000);
        QVERIFY(report);
        const DownloadProgressText text = downloadProgressText(*report);
        QCOMPARE(text.percent, 50);
        QCOMPARE(text.size, QStringLiteral("1.00 MB / 2.00 MB"));
        QCOMPARE(text.speed, QStringLiteral("1.33 MB/s"));   // samples 2, 1 and 1 MB/s
        QCOMPARE(text.remaining, QStringLiteral("1 ثانیه")); // 1 MB at 1.5 MB/s
    }
};

// Only strings and numbers are tested, so a core application without a display is enough.
QTEST_GUILESS_MAIN(DownloadProgressTextTest)
#include "download_progress_text_test.moc"
