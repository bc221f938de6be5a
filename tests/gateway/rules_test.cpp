// Rules of the gateway and the picture loaders that need no network: header sets, base
// addresses, redirects across origins, which addresses get the certificate, body decoding
// within the answer bounds, console lines, and the checks on picture answers.
#include "core/images/image_checks.h"
#include "core/images/image_decode.h"
#include "core/json/answer_bounds.h"
#include "core/network/constants.h"
#include "core/network/failure_interceptor.h"
#include "core/network/host_selection.h"
#include "core/network/http_handler.h"
#include "core/network/http_transport.h"
#include "core/network/log_text.h"
#include "core/settings/app_settings.h"

#include <QBuffer>
#include <QImage>
#include <QTest>

using namespace tavora::images;
using namespace tavora::json;
using namespace tavora::net;
using namespace tavora::settings;

// Qt Test calls initTestCase first, then the other slots in the order they stand, and a slot
// ending in _data fills the table for the slot of the same name, which then runs once per row. Two
// pieces of process-wide state carry over between slots: the settings installed at the start and
// the selected host, which stays at the last value a slot gave it.
class RulesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Installs settings in which the gate pass alone is filled in. headerSets() expects exactly
    // this value in x-gate-pass, so the two must change together.
    void initTestCase()
    {
        AppSettings settings;
        settings.gatePass = QStringLiteral("a1b2c3d4e5f6a7b8c9");
        setAppSettings(settings);
    }

    // Changes the selected domain between calls to show that the addresses are built from the
    // current selection each time. A value remembered from the first call would still name
    // first.example in the second half.
    void baseAddressesFollowTheSelectedHost()
    {
        hostSelection().domain = QStringLiteral("first.example");
        QCOMPARE(Constants::baseUrl(), QStringLiteral("https://first.example/wp-json/api/v1"));
        QCOMPARE(Constants::baseWindowsUrl(), QStringLiteral("https://first.example/wp-json/api/v1/p/windows"));
        // A domain may carry its own port, which has to reach the address unchanged, ahead of the
        // path.
        hostSelection().domain = QStringLiteral("localhost:18443");
        QCOMPARE(Constants::baseUrl() + QLatin1String("/index"),
                 QStringLiteral("https://localhost:18443/wp-json/api/v1/index"));
        QCOMPARE(Constants::baseWindowsUrl(), QStringLiteral("https://localhost:18443/wp-json/api/v1/p/windows"));
    }

    // Compares whole header maps, so a header too many fails as surely as one missing. Environment
    // belongs to requestHeader() alone; tokenHeader() must leave it out.
    void headerSets()
    {
        const HttpHeaderMap expectedDefault{{"Content-Type", "application/json"},
                                            {"Accept", "application/json"},
                                            {"User-Agent", "tavora"},
                                            {"x-gate-pass", "a1b2c3d4e5f6a7b8c9"},
                                            {"Environment", "development"}};
        QCOMPARE(requestHeader(), expectedDefault);

        HttpHeaderMap withToken{{"Content-Type", "application/json"},
                                {"Accept", "application/json"},
                                {"User-Agent", "tavora"},
                                {"x-gate-pass", "a1b2c3d4e5f6a7b8c9"}};
        // The flag decides, not the token: with false, the token passed in must not show up in any
        // header.
        QCOMPARE(tokenHeader(QStringLiteral("tok"), false), withToken);
        withToken.insert(QStringLiteral("Authorization"), QStringLiteral("Bearer tok"));
        QCOMPARE(tokenHeader(QStringLiteral("tok"), true), withToken);
        // An empty token with the flag set still gives an Authorization header, ending in the
        // space after Bearer. Callers that want no such header have to pass false.
        QCOMPARE(tokenHeader(QString(), true).value(QStringLiteral("Authorization")), QStringLiteral("Bearer "));
    }

    // An origin is scheme, host and port together. Each row changes one part of the address, and
    // the secrets may stay only if the origin is still equal after host case and default port are
    // evened out.
    void redirectKeepsSecretsOnlyOnTheSameOrigin_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("kept");
        QTest::newRow("same host, other path") << "https://s.example/a"
                                               << "https://s.example/b?x=1" << true;
        QTest::newRow("host case differs") << "https://s.example/a"
                                           << "https://S.EXAMPLE/b" << true;
        // 443 is the default port of https, so an address that spells it out has the same origin
        // as one that leaves it off.
        QTest::newRow("explicit default port") << "https://s.example/a"
                                               << "https://s.example:443/b" << true;
        QTest::newRow("other host") << "https://s.example/a"
                                    << "https://cdn.example/b" << false;
        QTest::newRow("other port") << "https://s.example:18443/a"
                                    << "https://s.example:18442/b" << false;
        // Host and path are equal here, but the change of scheme alone has to drop the secrets,
        // which would otherwise travel unencrypted.
        QTest::newRow("down to http") << "https://s.example/a"
                                      << "http://s.example/a" << false;
    }

    void redirectKeepsSecretsOnlyOnTheSameOrigin()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, kept);
        // The gate pass header is written here with capitals, while the header builders write
        // x-gate-pass; the filter has to recognise this spelling too. Accept and User-Agent are
        // the harmless headers that must survive every redirect.
        const RawHeaders headers{{"Authorization", "Bearer t"},
                                 {"X-Gate-Pass", "p"},
                                 {"Accept", "application/json"},
                                 {"User-Agent", "tavora"}};
        const RawHeaders result = headersForRedirect(headers, QUrl(from), QUrl(to));
        if (kept) {
            QCOMPARE(result, headers);
        } else {
            // The extra parentheses keep the preprocessor from taking the commas inside the braces
            // as separators between macro arguments.
            QCOMPARE(result, (RawHeaders{{"Accept", "application/json"}, {"User-Agent", "tavora"}}));
        }
    }

    void responseBodies_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("contentType");
        QTest::addColumn<QString>("expected"); // the decoded value, dumped
        // The keys stand as b, then a, on purpose: the decoded value must keep the order of the
        // answer, whereas a map sorted by key would dump a first.
        QTest::newRow("json object") << QByteArray(R"({"b":1,"a":2.5})") << "application/json; charset=utf-8"
                                     << R"({"b":1,"a":2.5})";
        QTest::newRow("json list") << QByteArray("[1,\"2\"]") << "application/json"
                                   << "[1,\"2\"]";
        // JSON is still parsed when the server names no content type; the result is an object, not
        // a string holding the text.
        QTest::newRow("no content type") << QByteArray("{\"ok\":true}") << ""
                                         << "{\"ok\":true}";
        // An answer without a body decodes to JSON null instead of counting as a parse error.
        QTest::newRow("empty") << QByteArray() << "application/json"
                               << "null";
        QTest::newRow("html") << QByteArray("<html>x</html>") << "text/html"
                              << "\"<html>x</html>\"";
        // Text that fails to parse is kept whole as a string value. The body {"a": therefore dumps
        // with quotes around it and a backslash before each inner quote, and the caller can still
        // show what came.
        QTest::newRow("broken json") << QByteArray("{\"a\":") << "application/json"
                                     << "\"{\\\"a\\\":\"";
        QTest::newRow("persian text") << QByteArray("سلام") << "text/plain"
                                      << "\"سلام\"";
    }

    void responseBodies()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, contentType);
        QFETCH(QString, expected);
        // Comparing the dumped text checks types as well as values: the number 2 dumps as 2, the
        // string as "2" with its quotes.
        QCOMPARE(QString::fromStdString(decodeResponseBody(body, contentType).dump()), expected);
    }

    // Nesting is counted on the bytes, brackets inside strings and escapes not counted.
    void answerBounds_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("refused");
        // nested(3) gives [[[]]]: the depth equals the count of opening brackets. The stated
        // return type makes the lambda hand back a real QByteArray even where Qt's string builder
        // turns + into an expression object.
        const auto nested = [](int depth) -> QByteArray { return QByteArray(depth, '[') + QByteArray(depth, ']'); };
        QTest::newRow("64 levels") << nested(64) << false;
        // Together with the row above this pins the limit: 64 levels pass, one more is refused.
        QTest::newRow("65 levels") << nested(65) << true;
        QTest::newRow("50,000 levels") << nested(50000) << true;
        // 40 objects around 25 arrays make 65 levels, one too many, though neither kind reaches 64
        // by itself. Separate counters for braces and brackets would let this body through.
        QTest::newRow("objects and arrays mixed")
            << QByteArray(QByteArray(R"({"a":)").repeated(40) + nested(25) + QByteArray("}").repeated(40)) << true;
        QTest::newRow("brackets inside a string")
            << QByteArray(QByteArray("[\"") + QByteArray(1000, '[') + QByteArray("\"]")) << false;
        // The bytes begin with [, a quote, then a backslash and a quote. If that escaped quote
        // were taken as the end of the string, the 1,000 braces after it would count as levels and
        // the body would be refused.
        QTest::newRow("escaped quote keeps the string open")
            << QByteArray(QByteArray("[\"\\\"") + QByteArray(1000, '{') + QByteArray("\"]")) << false;
        // 100,001 small lists stand side by side, yet the depth never passes 2. A counter that did
        // not go down at each closing bracket would run past the limit here.
        QTest::newRow("wide, shallow list")
            << QByteArray(QByteArray("[") + QByteArray("[1],").repeated(100000) + QByteArray("[1]]")) << false;
        // A single string has no nesting at all, so only the bound on size can refuse this body.
        QTest::newRow("9 MB") << QByteArray(QByteArray("\"") + QByteArray(9 * 1024 * 1024, 'a') + QByteArray("\""))
                              << true;
    }

    // Sends the same body through the check and through the decoder, which must agree: whatever
    // answerBoundProblem() reports has to surface from decodeResponseBody() as AnswerRefused, and
    // a body within the bounds must not raise it.
    void answerBounds()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, refused);
        QCOMPARE(jsonio::answerBoundProblem(body).has_value(), refused);
        bool thrown = false;
        try {
            (void)decodeResponseBody(body, QStringLiteral("application/json"));
        } catch (const AnswerRefused&) {
            thrown = true;
        }
        QCOMPARE(thrown, refused);
    }

    // The service is recognised by https plus equal host and port. These rows decide which
    // addresses get the client certificate, so a near match has to count as foreign.
    void serviceOrigin_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("service");
        QTest::newRow("same host and port") << "https://localhost:8443/a.jpg"
                                            << "localhost:8443" << true;
        QTest::newRow("host in capitals") << "https://LocalHost:8443/a.jpg"
                                          << "localhost:8443" << true;
        QTest::newRow("default port") << "https://tavora.example/a.jpg"
                                      << "tavora.example" << true;
        // The selected host names no port, which stands for 443, so the written-out port must
        // compare equal to the missing one.
        QTest::newRow("explicit 443") << "https://tavora.example:443/a.jpg"
                                      << "tavora.example" << true;
        QTest::newRow("plain http") << "http://localhost:8443/a.jpg"
                                    << "localhost:8443" << false;
        QTest::newRow("other port") << "https://localhost:9443/a.jpg"
                                    << "localhost:8443" << false;
        QTest::newRow("other name of the same machine") << "https://127.0.0.1:8443/a.jpg"
                                                        << "localhost:8443" << false;
        // The address begins with the selected host's name but goes on with further labels. A test
        // for a common beginning would accept it; the whole host has to match.
        QTest::newRow("look-alike host") << "https://tavora.example.evil.test/a.jpg"
                                         << "tavora.example" << false;
        QTest::newRow("no host selected") << "https://localhost:8443/a.jpg"
                                          << "" << false;
    }

    // The host comes in as an argument, so the selection left behind by
    // baseAddressesFollowTheSelectedHost() has no influence here.
    void serviceOrigin()
    {
        QFETCH(QString, url);
        QFETCH(QString, host);
        QFETCH(bool, service);
        QCOMPARE(isServiceOrigin(QUrl(url), host), service);
    }

    // Log text may name host, port and path of an address, but neither its user information nor
    // its query, which can hold a password or a signature.
    void logLines()
    {
        const QUrl signedUrl(QStringLiteral("https://user:pw@cdn.example:8443/films/a%20b.mp4?sig=SECRET&token=T0K"));
        QCOMPARE(logAddress(signedUrl), QStringLiteral("cdn.example:8443/films/a%20b.mp4"));
        // toString() writes the space in the path decoded, while logAddress() keeps it as %20. The
        // scrubber therefore has to find the address in its readable form too, and put the encoded
        // short form in its place, as the checks below expect.
        const QString scrubbed = scrubAddress(
            QStringLiteral("Error transferring %1 - server replied: Not Found").arg(signedUrl.toString()), signedUrl);
        QVERIFY2(!scrubbed.contains(QLatin1String("SECRET")) && !scrubbed.contains(QLatin1String("pw")),
                 qPrintable(scrubbed));
        QVERIFY(scrubbed.contains(QLatin1String("cdn.example:8443/films/a%20b.mp4")));

        const QString body = bodyText(std::string(5000, 'x'));
        // The 5,000 characters are cut to the limit and one ellipsis character (U+2026) is added,
        // hence the limit plus one. A short body gets no ellipsis.
        QCOMPARE(body.size(), maxLoggedBodyChars + 1);
        QVERIFY(body.endsWith(QChar(0x2026)));
        QCOMPARE(bodyText(std::string("short")), QStringLiteral("short"));
    }

    void consoleBodyStaysOnOneLine()
    {
        QCOMPARE(bodyText(nlohmann::ordered_json::parse(R"({"message":"خطا","code":7})")),
                 QStringLiteral(R"({"message":"خطا","code":7})"));
        QCOMPARE(bodyText(std::string("<html>\n<body>\r\n")), QStringLiteral("<html>\\n<body>\\r\\n"));
        // Matches the decoder, which turns an empty answer into null: such a body is logged as the
        // word null.
        QCOMPARE(bodyText(nullptr), QStringLiteral("null"));
    }

    // An empty problem means that the bytes may go on to the decoder, not that they are a picture.
    // The check only singles out empty bodies and the usual HTML page, so that a login page gets a
    // clearer text than a decoding error.
    void rasterAnswers_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("problem");
        const QString html = QStringLiteral("Server returned HTML instead of image! Check client certificate.");
        QTest::newRow("empty") << QByteArray() << QStringLiteral("Image bytes are empty");
        QTest::newRow("html") << QByteArray("<html><body>login</body></html>") << html;
        QTest::newRow("doctype") << QByteArray("<!DOCTYPE html><html></html>") << html;
        // Five white-space bytes come first and must be skipped before the tag is looked for.
        QTest::newRow("white space then html") << QByteArray(" \r\n\t <html>") << html;
        // The match is case-sensitive. This body passes the check, and decodingAndRendering()
        // shows that the decoder then reports the error.
        QTest::newRow("upper-case tag") << QByteArray("<HTML><BODY>") << QString();
        QTest::newRow("lower-case doctype") << QByteArray("<!doctype html>") << QString();
        // With 50 spaces in front, the tag starts at offset 50 and is no longer noticed: only the
        // beginning of a body is searched.
        QTest::newRow("html past 50 bytes") << (QByteArray(50, ' ') + "<html>") << QString();
        // Just the eight signature bytes of a PNG, with no picture behind them, to show that this
        // check does not try to decode.
        QTest::newRow("png bytes") << QByteArray("\x89PNG\r\n\x1a\n", 8) << QString();
    }

    void rasterAnswers()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, problem);
        QCOMPARE(rasterBodyProblem(body).value_or(QString()), problem);
    }

    void svgAnswers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        const QByteArray svg("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"/>");
        const QString invalid = QStringLiteral("Invalid SVG content received from server");
        QTest::newRow("plain") << 200 << svg << QString();
        QTest::newRow("white space around") << 200 << QByteArray("\n  " + svg + "\n") << QString();
        QTest::newRow("not found") << 404 << svg << QStringLiteral("HTTP 404");
        // Only status 200 is accepted. Even another success code with a sound SVG body is refused,
        // with the status as the error text.
        QTest::newRow("created") << 201 << svg << QStringLiteral("HTTP 201");
        // Well-formed XML, but refused all the same: once outer white space is gone, the text has
        // to begin with the svg tag itself.
        QTest::newRow("xml declaration") << 200 << QByteArray("<?xml version=\"1.0\"?>\n" + svg) << invalid;
        QTest::newRow("html") << 200 << QByteArray("<html></html>") << invalid;
        QTest::newRow("empty") << 200 << QByteArray() << invalid;
        // The bytes FF and FE never occur in UTF-8. The body opens with an svg tag, so the
        // encoding is what gets reported, with a text of its own.
        QTest::newRow("malformed utf-8") << 200 << QByteArray("<svg>\xff\xfe</svg>")
                                         << QStringLiteral("Invalid UTF-8 in the SVG received from server");
    }

    void svgAnswers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        const SvgCheck check = checkSvgAnswer(status, body);
        QCOMPARE(check.error, error);
        // Text and error exclude each other: a refused answer carries no text, an accepted one
        // always does.
        QCOMPARE(check.text.isEmpty(), !error.isEmpty());
        if (error.isEmpty())
            QVERIFY(check.text.startsWith(QLatin1String("<svg")) && check.text.endsWith(QLatin1String("/>")));
    }

    void decodingAndRendering()
    {
        // Unequal sides make a swap of width and height show up in the size check.
        QImage source(7, 3, QImage::Format_RGB32);
        source.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(source.save(&buffer, "PNG"));
        const DecodedImage decoded = decodeRasterNow(png);
        QVERIFY(decoded.error.isEmpty());
        QCOMPARE(decoded.image.size(), QSize(7, 3));
        // A failed decode is told through the error text, for bytes that rasterBodyProblem() lets
        // pass.
        QVERIFY(!decodeRasterNow("<HTML><BODY>").error.isEmpty());

        const QByteArray svg("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\">"
                             "<rect width=\"10\" height=\"10\" fill=\"#00ff00\"/></svg>");
        // The 10 x 10 view box is drawn at twice its size. Pixel (10, 10) lies in the middle of
        // the scaled rectangle, away from edges where smoothing could alter the colour.
        const QImage drawn = renderSvgNow(svg, QSize(20, 20));
        QCOMPARE(drawn.size(), QSize(20, 20));
        QCOMPARE(drawn.pixelColor(10, 10), QColor(0, 255, 0));
        // A broken SVG gives a null image; there is no error text, so callers have to test for
        // null.
        QVERIFY(renderSvgNow("<svg", QSize(20, 20)).isNull());
    }

    void decodingAtTheShownSize_data()
    {
        QTest::addColumn<QSize>("natural");
        QTest::addColumn<QSize>("cover");
        QTest::addColumn<QSize>("decoded");
        // A 300 x 450 poster in boxes of several shapes: both sides cover the box.
        QTest::newRow("same shape") << QSize(300, 450) << QSize(120, 180) << QSize(120, 180);
        // The larger of the two ratios wins: 200/300 is about 0.67 and 100/450 about 0.22, so the
        // scale is 2/3 and the result 200 x 300. The smaller ratio would leave the box partly
        // uncovered.
        QTest::newRow("wider box") << QSize(300, 450) << QSize(200, 100) << QSize(200, 300);
        QTest::newRow("taller box") << QSize(300, 450) << QSize(100, 300) << QSize(200, 300);
        // The width sets the scale, 101/300, which makes the height 450 x 101/300 = 151.5.
        // Rounding down to 151 would fall short of the exact scale, so it becomes 152.
        QTest::newRow("odd scale rounds up") << QSize(300, 450) << QSize(101, 10) << QSize(101, 152);
        QTest::newRow("larger box: own size") << QSize(300, 450) << QSize(600, 900) << QSize(300, 450);
        // The width would need enlarging (320/300 is above 1), so the picture keeps its own size,
        // although the box asks for only 10 in height.
        QTest::newRow("one side larger") << QSize(300, 450) << QSize(320, 10) << QSize(300, 450);
        // A default QSize is invalid (-1 x -1) and means that no scaling is wanted.
        QTest::newRow("no box: own size") << QSize(300, 450) << QSize() << QSize(300, 450);
    }

    // Checks the size rule by itself first, then the decoder with the same box, so a failure shows
    // whether the arithmetic or the decoding is off.
    void decodingAtTheShownSize()
    {
        QFETCH(QSize, natural);
        QFETCH(QSize, cover);
        QFETCH(QSize, decoded);
        QCOMPARE(coveringSize(natural, cover), decoded);

        // Both formats must end at exactly the same size, however their readers scale. The JPEG
        // half needs Qt's JPEG plugin; without it the save below fails.
        for (const char* format : {"JPEG", "PNG"}) {
            QImage source(natural, QImage::Format_RGB32);
            source.fill(Qt::blue);
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            QVERIFY(source.save(&buffer, format));
            const DecodedImage image = decodeRasterNow(bytes, cover);
            QVERIFY2(image.error.isEmpty(), qPrintable(image.error));
            QCOMPARE(image.image.size(), decoded);
            // whole tells that nothing was shrunk away. It is true for the rows that keep 300 x
            // 450, and a picture marked false would have to be decoded again for a larger box.
            QCOMPARE(image.whole, decoded == natural);
        }
    }
};

// A QCoreApplication is enough, since the drawing here goes to QImage and needs no window system.
QTEST_GUILESS_MAIN(RulesTest)
#include "rules_test.moc"
