// The stand-in service as the client meets it: mutual TLS over real sockets, the version
// probe of the genuine and decoy ports, pictures, the gate pass, fixtures, Range requests on
// the media port, and the faults and request log that other tests build on.
#include "support/dev_service.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using testsupport::DevService;

namespace {

// The marker and the gate pass are handed to the service in initTestCase, so the tests compare its
// answers with values they chose themselves.
const QString kMarker = QStringLiteral("meadow");
const QString kGatePass = QStringLiteral("0a1b2c3d4e5f6a7b8c");
const QString kProbePath = QStringLiteral("/wp-json/api/v1/p/windows/checkversion");

struct Answer {
    bool finished = false; // false: still unanswered when the wait ended, and aborted
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    int status = 0; // 0: no HTTP answer at all
    QByteArray body;
    // Points at the reply held by the Exchange that sent the request. It dangles once that
    // Exchange sends again or is destroyed, so read the headers before either happens.
    QNetworkReply* reply = nullptr; // for headers; owned by the Answer's holder
};

// Sends one request and waits at most `waitMs` for it to finish.
class Exchange {
public:
    // Without a manager of its caller's, an Exchange uses its own and so starts with no open
    // connection, which gives a new Exchange a TLS handshake of its own. A manager passed in must
    // outlive the Exchange.
    explicit Exchange(QNetworkAccessManager* network = nullptr)
        : network_(network ? network : &own_)
    {
    }

    Answer send(const QUrl& url, const QSslConfiguration& tls = {},
                const QList<std::pair<QByteArray, QByteArray>>& headers = {}, const QByteArray& verb = "GET",
                const QByteArray& body = {}, int waitMs = 10000)
    {
        QNetworkRequest request(url);
        // A default-constructed configuration is null and leaves Qt's default TLS settings in
        // place; mediaRange() sends its requests this way.
        if (!tls.isNull())
            request.setSslConfiguration(tls);
        for (const auto& [name, value] : headers)
            request.setRawHeader(name, value);
        // Replacing the held reply deletes the one before it, and with it whatever an earlier
        // Answer's `reply` pointed at.
        reply_.reset(network_->sendCustomRequest(request, verb, body));
        QEventLoop loop;
        QObject::connect(reply_.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // Whichever comes first, the finished signal or the timer, ends the loop. The loop is also
        // the timer's context object, so a timer still pending when send() returns is dropped with
        // it and can't call into a dead loop.
        QTimer::singleShot(waitMs, &loop, &QEventLoop::quit);
        loop.exec();

        Answer answer;
        // Must be read before abort(), which itself finishes the reply; asked afterwards, a
        // request that timed out would look answered. A timed-out Answer keeps an empty body and
        // carries the error that abort() sets.
        answer.finished = reply_->isFinished();
        if (!answer.finished)
            reply_->abort();
        else
            answer.body = reply_->readAll();
        answer.error = reply_->error();
        // With no HTTP answer the attribute is an invalid QVariant, which toInt() turns into 0.
        answer.status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        answer.reply = reply_.get();
        return answer;
    }

private:
    // The order of these members matters. They are destroyed from last to first, so reply_ goes
    // before own_. The manager is the parent of its replies: destroyed first, it would delete the
    // reply and leave reply_ to delete it again.
    QNetworkAccessManager own_;
    QNetworkAccessManager* network_;
    std::unique_ptr<QNetworkReply> reply_;
};

// A file that can't be opened gives the same empty result as an empty file, so mediaRange_data()
// checks the size before it builds rows on it.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What "/generated/<n>.bin" holds from `offset` on: byte i is i % 251.
QByteArray generatedBytes(qint64 offset, qint64 length)
{
    QByteArray bytes(length, Qt::Uninitialized);
    // Generated bytes depend on their absolute offset. From 70000 the first byte is 70000 % 251 =
    // 222, byte 28 is 250 and byte 29 starts again at 0. As 251 does not divide 256 or other
    // powers of two, data shifted by such a block size would not compare equal.
    for (qint64 i = 0; i < length; ++i)
        bytes[i] = static_cast<char>((offset + i) % 251);
    return bytes;
}

} // namespace

// Qt Test runs initTestCase() once, then each test once per row of its _data function, with init()
// before every row. All rows share one running service, so whatever a row changes there must be
// undone by init() or reset by the test that depends on it.
class ServiceInfraTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void handshake_data();
    void handshake();
    void probe_data();
    void probe();
    void gatePass_data();
    void gatePass();
    void pictures_data();
    void pictures();
    void requestLog();
    void connectionCount();
    void mediaRange_data();
    void mediaRange();
    void faults_data();
    void faults();

private:
    // Declared before service_ and therefore destroyed after it: the folder the service was given
    // as its dataDir exists as long as the service does.
    QTemporaryDir fixtures_;
    std::unique_ptr<DevService> service_;
};

void ServiceInfraTest::initTestCase()
{
    QVERIFY(fixtures_.isValid());
    QFile fixture(fixtures_.filePath(QStringLiteral("sample_list.json")));
    QVERIFY(fixture.open(QIODevice::WriteOnly));
    // Served as /wp-json/api/v1/sample/list, as the rows of gatePass_data() show. The title is not
    // ASCII, so comparing it in gatePass() also proves that UTF-8 survives the way through the
    // service.
    fixture.write(R"([{"id": 7, "title": "نمونه"}])");
    fixture.close();

    DevService::Config config;
    config.marker = kMarker;
    config.gatePass = kGatePass;
    config.dataDir = fixtures_.path();
    service_ = std::make_unique<DevService>(config);
    QVERIFY2(service_->start(), qPrintable(service_->errorString()));
}

// A row that fails returns at once and may leave a fault such as "hang" behind; clearing here
// keeps it from the next row. The empty log is what lets tests expect exactly one logged request.
// The connection counters are not reset here, so connectionCount() does that itself.
void ServiceInfraTest::init()
{
    QVERIFY(service_->clearFaults());
    QVERIFY(service_->clearRequests());
}

void ServiceInfraTest::handshake_data()
{
    QTest::addColumn<QString>("client");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("no client certificate") << QString() << false;
    QTest::newRow("certificate of a foreign CA") << QStringLiteral("foreign-client") << false;
    QTest::newRow("certificate of our CA") << QStringLiteral("client-2") << true;
}

void ServiceInfraTest::handshake()
{
    QFETCH(QString, client);
    QFETCH(bool, accepted);
    Exchange exchange;
    const auto answer = exchange.send(QUrl(service_->baseUrl() + kProbePath), testsupport::clientTls(client));
    // A refusal has to arrive as a finished reply; a server that merely stayed silent until the
    // wait ran out would fail here.
    QVERIFY(answer.finished);
    if (accepted) {
        QCOMPARE(answer.error, QNetworkReply::NoError);
        QCOMPARE(answer.status, 200);
        QCOMPARE(service_->requests().size(), 1);
    } else {
        QVERIFY(answer.error != QNetworkReply::NoError);
        // Status 0 tells a refused handshake from a refusal by a route, which would carry an HTTP
        // status such as 403.
        QCOMPARE(answer.status, 0);
        // Refused in the handshake: no request ever reached the routes.
        QCOMPARE(service_->requests().size(), 0);
    }
}

void ServiceInfraTest::probe_data()
{
    QTest::addColumn<bool>("decoy");
    QTest::newRow("genuine port carries the marker") << false;
    QTest::newRow("decoy port lacks the marker") << true;
}

void ServiceInfraTest::probe()
{
    QFETCH(bool, decoy);
    Exchange exchange;
    const auto base = decoy ? service_->decoyBaseUrl() : service_->baseUrl();
    const auto answer = exchange.send(QUrl(base + kProbePath), testsupport::clientTls(QStringLiteral("client-1")));
    QCOMPARE(answer.status, 200);
    // Checked on its own because a missing header reads as an empty string, which lacks the marker
    // too: the decoy row would then pass without any header.
    QVERIFY(answer.reply->hasRawHeader("x-ingress-pool"));
    const auto pool = QString::fromLatin1(answer.reply->rawHeader("x-ingress-pool"));
    // One comparison serves both rows: the marker must be present when decoy is false and absent
    // when it is true. It may stand anywhere in the value.
    QCOMPARE(pool.contains(kMarker), !decoy);
    const auto body = QJsonDocument::fromJson(answer.body).object();
    QCOMPARE(body.value(QStringLiteral("current_version")).toString(), QStringLiteral("1"));
    const auto logged = service_->requests();
    QCOMPARE(logged.size(), 1);
    QCOMPARE(logged[0][QStringLiteral("server")].toString(),
             decoy ? QStringLiteral("decoy") : QStringLiteral("genuine"));
}

// Qt Test stores a plain literal as a QString, which suits the path column; the QByteArray column
// needs its values spelt as QByteArray, or the types would not match.
void ServiceInfraTest::gatePass_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("gatePass");
    QTest::addColumn<int>("status");
    QTest::newRow("fixture with the gate pass") << "/wp-json/api/v1/sample/list" << kGatePass.toLatin1() << 200;
    QTest::newRow("fixture without it") << "/wp-json/api/v1/sample/list" << QByteArray() << 403;
    QTest::newRow("fixture with a wrong one") << "/wp-json/api/v1/sample/list" << QByteArray("nope") << 403;
    QTest::newRow("no route, no fixture") << "/wp-json/api/v1/nothing/here" << kGatePass.toLatin1() << 404;
    QTest::newRow("probe is open") << kProbePath << QByteArray() << 200;
    QTest::newRow("pictures are open") << "/images/logo.svg" << QByteArray() << 200;
}

void ServiceInfraTest::gatePass()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, gatePass);
    QFETCH(int, status);
    QList<std::pair<QByteArray, QByteArray>> headers;
    // An empty value stands for no header at all, not for a header with an empty value.
    if (!gatePass.isEmpty())
        headers.append({"x-gate-pass", gatePass});
    Exchange exchange;
    const auto answer = exchange.send(QUrl(service_->baseUrl() + path),
                                      testsupport::clientTls(QStringLiteral("client-2")), headers);
    QCOMPARE(answer.status, status);
    // The probe and the picture rows also answer 200 but hold no list, so the path picks out the
    // fixture row.
    if (status == 200 && path.contains(QStringLiteral("sample"))) {
        const auto list = QJsonDocument::fromJson(answer.body).array();
        QCOMPARE(list.size(), 1);
        QCOMPARE(list[0][QStringLiteral("title")].toString(), QStringLiteral("نمونه"));
    }
    if (status >= 400)
        QVERIFY(QJsonDocument::fromJson(answer.body).object().contains(QStringLiteral("message")));
}

void ServiceInfraTest::pictures_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contentType");
    QTest::newRow("png") << "/images/poster-300x450.png" << 200 << QByteArray("image/png");
    QTest::newRow("jpeg") << "/images/poster-300x450.jpg" << 200 << QByteArray("image/jpeg");
    QTest::newRow("svg") << "/images/logo.svg" << 200 << QByteArray("image/svg+xml");
    QTest::newRow("missing") << "/images/none.png" << 404 << QByteArray("application/json");
    // Encoded slashes are decoded by the server; the path must still not leave the folder.
    QTest::newRow("escape attempt") << "/images/..%2F..%2Fsubtitles%2Fper.srt" << 404 << QByteArray("application/json");
}

void ServiceInfraTest::pictures()
{
    QFETCH(QString, path);
    QFETCH(int, status);
    QFETCH(QByteArray, contentType);
    Exchange exchange;
    // fromEncoded takes the path as already percent-encoded, so the "%2F" of the last row goes out
    // as written and the decoding is left to the server.
    const auto answer = exchange.send(QUrl::fromEncoded((service_->baseUrl() + path).toLatin1()),
                                      testsupport::clientTls(QStringLiteral("client-2")));
    QCOMPARE(answer.status, status);
    // A prefix is enough, since a content type may be followed by parameters such as a charset.
    QVERIFY(answer.reply->header(QNetworkRequest::ContentTypeHeader).toByteArray().startsWith(contentType));
    if (status == 200) {
        // section(u'/', -1) takes the part after the last slash: "/images/logo.svg" gives
        // "logo.svg", which is then compared byte for byte with the file on disk.
        const QString file = testsupport::mediaDir() + QStringLiteral("/images/") + path.section(u'/', -1);
        QCOMPARE(answer.body, fileBytes(file));
    }
}

void ServiceInfraTest::requestLog()
{
    Exchange exchange;
    const QByteArray body = R"({"post_id":"42"})";
    const auto answer = exchange.send(
        QUrl(service_->baseUrl() + QStringLiteral("/wp-json/api/v1/sample/list?page=2&q=x")),
        testsupport::clientTls(QStringLiteral("client-2")),
        {{"x-gate-pass", kGatePass.toLatin1()}, {"Environment", "development"}}, "POST", body);
    QCOMPARE(answer.status, 200); // a fixture answers whatever the method

    const auto logged = service_->requests();
    QCOMPARE(logged.size(), 1);
    const auto entry = logged[0].toObject();
    QCOMPARE(entry[QStringLiteral("method")].toString(), QStringLiteral("POST"));
    QCOMPARE(entry[QStringLiteral("path")].toString(), QStringLiteral("/wp-json/api/v1/sample/list"));
    QCOMPARE(entry[QStringLiteral("query")].toString(), QStringLiteral("page=2&q=x"));
    // Compared as text and not as parsed JSON, so the log has to keep the body exactly as it was
    // sent.
    QCOMPARE(entry[QStringLiteral("body")].toString().toUtf8(), body);
    QCOMPARE(entry[QStringLiteral("port")].toInt(), service_->httpsPort());
    const auto headers = entry[QStringLiteral("headers")].toObject();
    QCOMPARE(headers[QStringLiteral("x-gate-pass")].toString(), kGatePass);
    // Sent as "Environment" but looked up in lower case: the log's header names are lower case,
    // and QJsonObject keys are case-sensitive.
    QCOMPARE(headers[QStringLiteral("environment")].toString(), QStringLiteral("development"));
    QVERIFY(!headers.contains(QStringLiteral("remote_addr")));
}

void ServiceInfraTest::connectionCount()
{
    // Earlier tests opened connections of their own, which would otherwise be counted here.
    QVERIFY(service_->resetStats());
    QNetworkAccessManager network;
    // The kept-alive connection belongs to the manager, so all three requests must go through the
    // same one. `network` is declared first and so outlives the Exchange that holds its reply.
    Exchange exchange(&network);
    const auto tls = testsupport::clientTls(QStringLiteral("client-2"));
    for (int i = 0; i < 3; ++i)
        QCOMPARE(exchange.send(QUrl(service_->baseUrl() + kProbePath), tls).status, 200);
    // Three requests over one kept-alive connection are one TLS connection.
    const auto stats = service_->stats();
    QCOMPARE(stats[QStringLiteral("tlsConnections")].toInt(), 1);
    QCOMPARE(stats[QStringLiteral("genuineTlsConnections")].toInt(), 1);
}

void ServiceInfraTest::mediaRange_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("range");
    QTest::addColumn<qint64>("first");
    QTest::addColumn<qint64>("last");
    QTest::addColumn<QByteArray>("expected");

    const auto film = fileBytes(testsupport::mediaDir() + QStringLiteral("/film-360.mkv"));
    // The rows below cut fixed stretches out of the film, up to byte 1999 and the last 300; a
    // missing or very short file stops the test here instead of yielding short expected data.
    QVERIFY(film.size() > 10000);
    const qint64 size = film.size();
    QTest::newRow("file, middle") << "/film-360.mkv" << QByteArray("bytes=1000-1999") << qint64(1000) << qint64(1999)
                                  << film.mid(1000, 1000);
    // Both ends of a range are inclusive, so the last byte is size - 1. For a film of 20000 bytes
    // this row asks for "bytes=19700-" and expects 19700 to 19999, which is 300 bytes.
    QTest::newRow("file, open end") << "/film-360.mkv" << QByteArray("bytes=" + QByteArray::number(size - 300) + "-")
                                    << size - 300 << size - 1 << film.right(300);
    QTest::newRow("generated") << "/generated/100000.bin" << QByteArray("bytes=70000-70499") << qint64(70000)
                               << qint64(70499) << generatedBytes(70000, 500);
}

void ServiceInfraTest::mediaRange()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, range);
    QFETCH(qint64, first);
    QFETCH(qint64, last);
    QFETCH(QByteArray, expected);
    Exchange exchange;
    const auto answer = exchange.send(service_->mediaUrl(path), {}, {{"Range", range}});
    QCOMPARE(answer.status, 206);
    // The total is the size of the whole resource, not of the part sent. The generated row expects
    // "bytes 70000-70499/100000", where 100000 is the number in its path.
    const auto total = path.startsWith(QStringLiteral("/generated/"))
                           ? QByteArray("100000")
                           : QByteArray::number(QFileInfo(testsupport::mediaDir() + path).size());
    QCOMPARE(answer.reply->rawHeader("Content-Range"),
             "bytes " + QByteArray::number(first) + '-' + QByteArray::number(last) + '/' + total);
    QCOMPARE(answer.reply->rawHeader("Accept-Ranges"), QByteArray("bytes"));
    QCOMPARE(answer.body, expected);
}

void ServiceInfraTest::faults_data()
{
    QTest::addColumn<QString>("faultPath");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("bodyStart");
    QTest::addColumn<int>("atLeastMs");

    // Both patterns cover the probe path that faults() requests: one equals it, the other ends in
    // "*" and matches whatever begins with the part before it.
    const QString exact = kProbePath, prefix = QStringLiteral("/wp-json/api/v1/p/*");
    QTest::newRow("status 500") << exact << "status:500" << true << 500 << QByteArray("{") << 0;
    QTest::newRow("status by prefix") << prefix << "status:503" << true << 503 << QByteArray("{") << 0;
    QTest::newRow("html") << exact << "html" << true << 200 << QByteArray("<!DOCTYPE html>") << 0;
    QTest::newRow("empty") << exact << "empty" << true << 200 << QByteArray() << 0;
    QTest::newRow("json body") << exact << R"(json:{"url":"file:///etc/passwd"})" << true << 200
                               << QByteArray(R"({"url":"file:///etc/passwd"})") << 0;
    QTest::newRow("delay") << exact << "delay:400" << true << 200 << QByteArray("{") << 400;
    // With answered false, the status and bodyStart columns are not checked.
    QTest::newRow("hang") << exact << "hang" << false << 0 << QByteArray() << 0;
    // The fault sits on another path while the request still goes to the probe, so a fault applied
    // too widely would show up as a hang.
    QTest::newRow("other path untouched")
        << QStringLiteral("/wp-json/api/v1/other") << "hang" << true << 200 << QByteArray("{") << 0;
}

void ServiceInfraTest::faults()
{
    QFETCH(QString, faultPath);
    QFETCH(QString, fault);
    QFETCH(bool, answered);
    QFETCH(int, status);
    QFETCH(QByteArray, bodyStart);
    QFETCH(int, atLeastMs);
    QVERIFY(service_->setFault(faultPath, fault));

    const auto tls = testsupport::clientTls(QStringLiteral("client-2"));
    Exchange exchange;
    QElapsedTimer clock;
    clock.start();
    // The hang row always waits its full time, so it gets 1500 ms instead of 10000. Rows that
    // expect an answer return as soon as it comes.
    const auto answer = exchange.send(QUrl(service_->baseUrl() + kProbePath), tls, {}, "GET", {},
                                      answered ? 10000 : 1500);
    QCOMPARE(answer.finished, answered);
    QVERIFY(clock.elapsed() >= atLeastMs);
    if (answered) {
        QCOMPARE(answer.status, status);
        QVERIFY2(answer.body.startsWith(bodyStart), answer.body.constData());
        // Every body starts with an empty prefix, so the check above says nothing for the "empty"
        // row; this one makes its body really empty and the others' not.
        QCOMPARE(answer.body.isEmpty(), bodyStart.isEmpty());
    }
    if (fault == QStringLiteral("html"))
        QVERIFY(answer.reply->header(QNetworkRequest::ContentTypeHeader)
                    .toString()
                    .startsWith(QStringLiteral("text/html")));

    // Once the faults are lifted the same path answers normally again.
    QVERIFY(service_->clearFaults());
    // A new Exchange has its own manager and connection, so nothing left from the faulted or
    // aborted request affects this answer.
    Exchange again;
    QCOMPARE(again.send(QUrl(service_->baseUrl() + kProbePath), tls).status, 200);
}

// The guiless main creates a QCoreApplication, enough for the event loop and the network, so the
// test needs no display.
QTEST_GUILESS_MAIN(ServiceInfraTest)
#include "service_infra_test.moc"
