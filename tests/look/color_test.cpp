/*
 * Checks the conversion of text to a colour, one row per input. Every # is dropped wherever it
 * stands; then six hex digits give an opaque colour, eight are read with alpha first, and the
 * other rows give no value.
 */
#include "core/extensions/color_extention.h"

#include <QTest>

using namespace tavora::app;

class ColorTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void toColor_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<quint32>("argb");

        QTest::newRow("six digits with #") << "#1A2B3C" << true << 0xFF1A2B3Cu;
        QTest::newRow("six digits, lower case") << "1a2b3c" << true << 0xFF1A2B3Cu;
        QTest::newRow("eight digits keep alpha") << "801A2B3C" << true << 0x801A2B3Cu;
        QTest::newRow("eight digits with #") << "#001A2B3C" << true << 0x001A2B3Cu;
        QTest::newRow("every # removed") << "##1A2B3C" << true << 0xFF1A2B3Cu;
        QTest::newRow("# inside") << "1A2#B3C" << true << 0xFF1A2B3Cu;
        QTest::newRow("three digits") << "#FFF" << false << 0u;
        QTest::newRow("empty") << "" << false << 0u;
        QTest::newRow("only #") << "#" << false << 0u;
        QTest::newRow("seven digits") << "#1A2B3C4" << false << 0u;
        QTest::newRow("nine digits") << "FF1A2B3C4" << false << 0u;
        QTest::newRow("six non-hex") << "#GGGGGG" << false << 0u;
        QTest::newRow("eight non-hex") << "zz1A2B3C" << false << 0u;
        QTest::newRow("sign accepted by number parsing") << "+1A2B3C" << false << 0u;
        // Eight characters long, so the length alone would let it through, and number parsing in
        // base 16 accepts the prefix; each character has to be checked as a hex digit.
        QTest::newRow("0x prefix") << "0x1A2B3C" << false << 0u;
        QTest::newRow("spaces") << " 1A2B3C " << false << 0u;
        QTest::newRow("inner space") << "1A2 B3C" << false << 0u;
        QTest::newRow("Persian digits") << QStringLiteral("۱۲۳۴۵۶") << false << 0u;
    }

    void toColor()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(quint32, argb);
        // The :: is needed because this test method has the same name and would hide the function.
        const std::optional<QColor> color = ::toColor(text);
        // Returns from the test on a mismatch, so the colour is read below only when there is one.
        QCOMPARE(color.has_value(), valid);
        if (valid)
            QCOMPARE(color->rgba(), argb);
    }
};

QTEST_GUILESS_MAIN(ColorTest)
#include "color_test.moc"
