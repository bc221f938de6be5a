// The update notice's rules: which version answers offer the notice, and how a button's
// colour text is read (and what is drawn when it cannot be).
#include "core/style/app_colors.h"
#include "features/home/data/update/update_rules.h"

#include <QTest>

#include <limits>

using namespace tavora::home;
using namespace tavora::style;

using Json = nlohmann::ordered_json;

// Lets std::optional<QString> be used as a data column in unreadableColours_data. The macro has to
// stand outside any namespace and after the type is known.
Q_DECLARE_METATYPE(std::optional<QString>)
using namespace Qt::StringLiterals;

class UpdateRulesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void versionAnswer_data()
    {
        QTest::addColumn<QByteArray>("answer"); // JSON text, or "none" for no answer
        QTest::addColumn<bool>("offered");
        // The program's own version is 1, so an update is offered only from 2 upward; equal, lower
        // and negative numbers are refused further down.
        QTest::newRow("2") << QByteArray(R"({"current_version":"2"})") << true;
        QTest::newRow("large") << QByteArray(R"({"current_version":"12"})") << true;
        QTest::newRow("spaces around") << QByteArray(R"({"current_version":" 3 "})") << true;
        // Only current_version decides: a lower new_version does not hold the offer back and a
        // higher min_version plays no part.
        QTest::newRow("other keys ignored")
            << QByteArray(R"({"current_version":"2","new_version":"1","min_version":"9"})") << true;
        QTest::newRow("1, the program's own") << QByteArray(R"({"current_version":"1"})") << false;
        QTest::newRow("0") << QByteArray(R"({"current_version":"0"})") << false;
        QTest::newRow("negative") << QByteArray(R"({"current_version":"-5"})") << false;
        QTest::newRow("1.5 is no integer") << QByteArray(R"({"current_version":"1.5"})") << false;
        QTest::newRow("2.0 is no integer") << QByteArray(R"({"current_version":"2.0"})") << false;
        // The version must arrive as JSON text. The same 2 as a JSON number is refused, just like
        // null or a missing key.
        QTest::newRow("number, not text") << QByteArray(R"({"current_version":2})") << false;
        QTest::newRow("null") << QByteArray(R"({"current_version":null})") << false;
        QTest::newRow("absent") << QByteArray(R"({"new_version":"5"})") << false;
        QTest::newRow("garbage") << QByteArray(R"({"current_version":"v2"})") << false;
        QTest::newRow("digits then letters") << QByteArray(R"({"current_version":"2a"})") << false;
        QTest::newRow("hexadecimal") << QByteArray(R"({"current_version":"0x2"})") << false;
        QTest::newRow("empty text") << QByteArray(R"({"current_version":""})") << false;
        QTest::newRow("sign alone") << QByteArray(R"({"current_version":"+"})") << false;
        // Only ASCII digits count, although the text is a number to a Persian reader.
        QTest::newRow("Persian digits") << QByteArray(R"({"current_version":"۲"})") << false;
        QTest::newRow("beyond 64 bits") << QByteArray(R"({"current_version":"99999999999999999999"})") << false;
        QTest::newRow("not an object") << QByteArray(R"(["2"])") << false;
        QTest::newRow("no answer") << QByteArray("none") << false;
    }

    void versionAnswer()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, offered);
        std::optional<Json> json;
        // Json::parse throws on malformed text, so every answer except "none" must be valid JSON;
        // the garbage rows are garbage only inside the string. "none" leaves the optional empty,
        // as when no answer came.
        if (answer != "none")
            json = Json::parse(answer.toStdString());
        QCOMPARE(shouldOfferUpdate(json), offered);
    }

    void versionNumberLimits()
    {
        QCOMPARE(parseVersionNumber(u"9223372036854775807"_s), std::optional<qint64>(9223372036854775807LL));
        // One above the largest signed 64-bit number gives no value at all; it is neither clamped
        // nor wrapped to a negative one.
        QCOMPARE(parseVersionNumber(u"9223372036854775808"_s), std::nullopt);
        // Compared with min() because C++ has no negative literals: 9223372036854775808 would have
        // to fit a signed 64-bit type before the minus sign is applied.
        QCOMPARE(parseVersionNumber(u"-9223372036854775808"_s),
                 std::optional<qint64>(std::numeric_limits<qint64>::min()));
        QCOMPARE(parseVersionNumber(u"+7"_s), std::optional<qint64>(7));
        QCOMPARE(parseVersionNumber(u"007"_s), std::optional<qint64>(7));
    }

    void buttonColour_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("present");
        QTest::addColumn<uint>("argb");
        // Six digits carry no alpha, so FF is put in front and the colour is opaque: 1A2B3C
        // becomes FF1A2B3C. Eight digits already hold their alpha in the first two.
        QTest::newRow("six digits with #") << u"#1A2B3C"_s << true << 0xFF1A2B3Cu;
        QTest::newRow("eight digits keep alpha") << u"801A2B3C"_s << true << 0x801A2B3Cu;
        QTest::newRow("lower case") << u"#f5b70a"_s << true << 0xFFF5B70Au;
        QTest::newRow("every # removed") << u"#1A#2B3C#"_s << true << 0xFF1A2B3Cu;
        // Ten digits are read as one number, 0x12801A2B3C, of which the top byte 12 is dropped and
        // 801A2B3C stays.
        QTest::newRow("longer: lowest 32 bits") << u"12801A2B3C"_s << true << 0x801A2B3Cu;
        // Three digits are not doubled as in CSS. The expected value is FF followed by FFF, read
        // as the number FFFFF, so the alpha byte comes out as 00.
        QTest::newRow("three digits") << u"FFF"_s << true << 0x000FFFFFu;
        QTest::newRow("not hexadecimal") << u"#GG0000"_s << false << 0u;
        QTest::newRow("a name") << u"red"_s << false << 0u;
        QTest::newRow("empty") << QString() << false << 0u;
        QTest::newRow("only #") << u"#"_s << false << 0u;
        // Unlike the version number, a colour is not trimmed, so a leading space makes it
        // unreadable.
        QTest::newRow("spaces") << u" 1A2B3C"_s << false << 0u;
    }

    void buttonColour()
    {
        QFETCH(QString, text);
        QFETCH(bool, present);
        QFETCH(uint, argb);
        const std::optional<QColor> colour = updateButtonColor(text);
        QCOMPARE(colour.has_value(), present);
        // rgba() is compared because rgb() would report every colour as opaque. Rows without a
        // colour hold 0 only to fill the column, and it is not looked at.
        if (present)
            QCOMPARE(colour->rgba(), QRgb(argb));
    }

    // Colours that cannot be read: the accent yellow behind, and text that stands out from
    // what is actually behind it.
    void unreadableColours_data()
    {
        QTest::addColumn<std::optional<QString>>("background");
        QTest::addColumn<std::optional<QString>>("text");
        QTest::addColumn<uint>("drawnBackground");
        QTest::addColumn<uint>("drawnText");
        const std::optional<QString> none;
        QTest::newRow("both absent") << none << none << AppColors::yellow0A.rgba() << AppColors::black.rgba();
        // Colour names are not understood, so "blue" counts as unreadable and the text turns
        // black, which stands out on the yellow.
        QTest::newRow("both garbage") << std::optional(u"zz"_s) << std::optional(u"blue"_s)
                                      << AppColors::yellow0A.rgba() << AppColors::black.rgba();
        QTest::newRow("dark background, no text colour")
            << std::optional(u"#102030"_s) << none << 0xFF102030u << AppColors::white.rgba();
        QTest::newRow("light background, no text colour")
            << std::optional(u"EEEEEE"_s) << none << 0xFFEEEEEEu << AppColors::black.rgba();
        // A readable text colour is kept as given, even where white on the fallback yellow
        // contrasts less than black would.
        QTest::newRow("text colour given, background not")
            << none << std::optional(u"#FFFFFF"_s) << AppColors::yellow0A.rgba() << 0xFFFFFFFFu;
    }

    void unreadableColours()
    {
        QFETCH(std::optional<QString>, background);
        QFETCH(std::optional<QString>, text);
        QFETCH(uint, drawnBackground);
        QFETCH(uint, drawnText);
        // The background is settled first and handed on, because the fallback text colour depends
        // on the colour really drawn and not on the text the service sent.
        const QColor bg = updateButtonBackground(background);
        QCOMPARE(bg.rgba(), QRgb(drawnBackground));
        QCOMPARE(updateButtonTextColor(text, bg).rgba(), QRgb(drawnText));
    }
};

// The rules work on plain QColor values and need no window, so a QCoreApplication is enough and no
// display is required.
QTEST_GUILESS_MAIN(UpdateRulesTest)
#include "update_rules_test.moc"
