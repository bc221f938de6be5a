// A comment's date: the viewer's local day in the Solar Hijri calendar, in Persian digits.

#include "features/home/data/rules/post_details_rules.h"

#include <QTest>

#include <cstdlib>
#include <ctime>

using namespace tavora::home;

// Checks solarHijriDate against fixed moments, each read in a named time zone. The test swaps the
// process-wide TZ variable and calls tzset so that the C library picks it up, then puts the
// earlier value back the same way before the next row.
class CommentDatesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void solarHijriDates_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("second 0, UTC") << QByteArray("UTC") << qint64(0) << QStringLiteral("۱۱ دی  ۱۳۴۸");
        QTest::newRow("second 0, Tehran") << QByteArray("Asia/Tehran") << qint64(0) << QStringLiteral("۱۱ دی  ۱۳۴۸");
        // New York is five hours behind UTC, so second 0 is still 19:00 on 31 December 1969 there
        // and the date is one day earlier.
        QTest::newRow("second 0, New York")
            << QByteArray("America/New_York") << qint64(0) << QStringLiteral("۱۰ دی  ۱۳۴۸");
        QTest::newRow("Nowruz 2024, UTC")
            << QByteArray("UTC") << qint64(1710892800) << QStringLiteral("۰۱ فروردین  ۱۴۰۳");
    }

    void solarHijriDates()
    {
        QFETCH(QByteArray, zone);
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        const QByteArray previous = qgetenv("TZ");
        qputenv("TZ", zone);
        tzset();
        QCOMPARE(solarHijriDate(seconds), text);
        if (previous.isEmpty())
            qunsetenv("TZ");
        else
            qputenv("TZ", previous);
        tzset();
    }
};

QTEST_GUILESS_MAIN(CommentDatesTest)
#include "comment_dates_test.moc"
