// Numbers grouped by thousands for prices: commas every three digits of the integer part,
// counted from the right; the decimal part kept as it is.
#include "core/extensions/thousands.h"

#include <QTest>

using namespace tavora::app;

// Qt Test runs groups() once for each row of groups_data(), pairing the two by the _data suffix,
// while integers() covers the qint64 overload with fixed values.
class ThousandsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void groups_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("grouped");
        QTest::newRow("millions") << "1250000"
                                  << "1,250,000";
        QTest::newRow("three digits") << "999"
                                      << "999";
        QTest::newRow("four digits") << "1000"
                                     << "1,000";
        QTest::newRow("six digits") << "120000"
                                    << "120,000";
        QTest::newRow("one digit") << "0"
                                   << "0";
        // The text is not passed through a number type and back, since the trailing zero of 12.50
        // has to survive.
        QTest::newRow("decimals kept") << "12.50"
                                       << "12.50";
        QTest::newRow("decimals after a group") << "1234.5678"
                                                << "1,234.5678";
        QTest::newRow("already grouped") << "1,250,000"
                                         << "1,250,000";
        // Commas already present carry no meaning: 12,50,000 stands for the digits 1250000, which
        // group afresh as 1,250,000.
        QTest::newRow("wrongly grouped") << "12,50,000"
                                         << "1,250,000";
        QTest::newRow("negative") << "-1250000"
                                  << "-1,250,000";
        // The sign does not count as a digit. -999 has four characters but three digits, so no
        // comma may follow the minus.
        QTest::newRow("negative small") << "-999"
                                        << "-999";
        QTest::newRow("empty") << ""
                               << "";
        // Four characters, like 1000, yet no comma goes in: text that is no number comes back
        // unchanged.
        QTest::newRow("not a number") << "free"
                                      << "free";
        QTest::newRow("json real") << "90000.0"
                                   << "90,000.0";
    }

    void groups()
    {
        QFETCH(QString, input);
        QFETCH(QString, grouped);
        QCOMPARE(groupThousands(input), grouped);
    }

    void integers()
    {
        QCOMPARE(groupThousands(qint64(90000)), QStringLiteral("90,000"));
        QCOMPARE(groupThousands(qint64(-1234567)), QStringLiteral("-1,234,567"));
        // The largest qint64 has 19 digits, a lone 9 and six groups of three. Going through a
        // double would round it to a number ending in 808.
        QCOMPARE(groupThousands(std::numeric_limits<qint64>::max()), QStringLiteral("9,223,372,036,854,775,807"));
    }
};

QTEST_GUILESS_MAIN(ThousandsTest)
#include "thousands_test.moc"
