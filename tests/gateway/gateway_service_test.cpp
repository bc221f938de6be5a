// The gateway against the stand-in service over TLS with client certificates: the headers
// each operation sends, the failure interceptor's line and sign-in redirect, time-outs,
// server verification, redirects and replacing the client.
#include "config/di/locator.h"
#include "config/di/register_http.h"
#include "core/network/gateway_timeouts.h"
#include "core/network/host_selection.h"
#include "core/network/http_handler.h"
#include "core/network/unauthorized_hook.h"
#include "core/settings/app_settings.h"
#include "core/storage/app_data.h"
#include "gateway_fixture.h"
#include "message_capture.h"
#include "scripted_tls_server.h"
#include "task_runner.h"

#include <QFile>
#include <QJsonObject>
#include <QScopeGuard>
#include <QSslCertificate>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

using namespace tavora::di;
using namespace tavora::net;
using namespace tavora::settings;
using namespace tavora::storage;

using namespace gatewaytest;
using testsupport::DevService;

namespace {

enum class Op { Get, GetWithTokenOption, GetWithToken, Post, PostWithToken, PostNoRedirect };

QCoro::Task<HttpResponse> call(Op op, QString url)
{
    const nlohmann::ordered_json body{{"b", 1}, {"a", "x"}};
    switch (op) {
    case Op::Get:
        return httpGet(url);
    case Op::GetWithTokenOption:
        return httpGet(url, {.sendTokenIfAvailable = true});
    case Op::GetWithToken:
        return httpGetWithToken(url);
    case Op::Post:
        return httpPost(url, body);
    case Op::PostWithToken:
        return httpPostWithToken(url, body);
    case Op::PostNoRedirect:
        return httpPost(url, body, {.isRedirectingStatusCode = false});
    }
    Q_UNREACHABLE();
}

DevService::Config serviceConfig(const QString& dataDir)
{
    DevService::Config config;
    config.gatePass = kGatePass;
    config.dataDir = dataDir;
    config.decoy = false;
    return config;
}

// The headers the program chose; those the network layer adds itself are left out.
QMap<QString, QString> chosenHeaders(const QJsonObject& logged)
{
    static const QStringList transport{"host", "connection", "accept-encoding", "accept-language", "content-length"};
    QMap<QString, QString> headers;
    for (auto it = logged.begin(); it != logged.end(); ++it)
        if (!transport.contains(it.key()))
            headers.insert(it.key(), it.value().toString().trimmed());
    return headers;
}

QMap<QString, QString> lowerCased(const HttpHeaderMap& headers)
{
    QMap<QString, QString> out;
    for (auto it = headers.begin(); it != headers.end(); ++it)
        out.insert(it.key().toLower(), it.value().trimmed());
    return out;
}

} // namespace

class GatewayServiceTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_data;
    std::unique_ptr<DevService> m_service;
    int m_unauthorized = 0;

    QString url(const QString& path) const { return m_service->baseUrl() + QLatin1String("/wp-json/api/v1") + path; }

    void registerClient(const ClientMaterial& m) { registerHttpIn(locator(), m.chain, m.key, m.ca); }

private Q_SLOTS:
    void initTestCase()
    {
        QFile fixture(m_data.filePath(QStringLiteral("echo.json")));
        QVERIFY(fixture.open(QIODevice::WriteOnly));
        fixture.write(R"({"b":1,"a":[1,2],"message":"سلام"})");
        fixture.close();
        m_service = std::make_unique<DevService>(serviceConfig(m_data.path()));
        QVERIFY2(m_service->start(), qPrintable(m_service->errorString()));
        AppSettings settings;
        settings.gatePass = kGatePass;
        setAppSettings(settings);
        setUnauthorizedHandler([this] { ++m_unauthorized; });
    }

    void cleanupTestCase()
    {
        runTask(AppData::saveAccessToken(QString()));
        // Close the kept-alive connections so that the service stops at once.
        locator().unregister<HttpClient>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void init()
    {
        gatewayTimeouts() = GatewayTimeouts{};
        hostSelection().domain = m_service->host();
        registerClient(clientMaterial(QStringLiteral("client-2")));
        m_service->clearFaults();
        m_service->clearRequests();
        m_unauthorized = 0;
    }

    void failsAtOnceWithoutAClient()
    {
        locator().unregister<HttpClient>();
        MessageCapture capture;
        const auto result = runTask(httpGet(url(QStringLiteral("/echo"))), 1000);
        QVERIFY(result.done);
        QVERIFY(result.errorAs<NoHttpClient>());
        QVERIFY(capture.takeErrorLines().isEmpty());
    }

    void answerIsDecoded()
    {
        const auto result = runTask(httpGet(url(QStringLiteral("/echo"))));
        QVERIFY(result.value);
        const HttpResponse& response = *result.value;
        QCOMPARE(response.statusCode, 200);
        QCOMPARE(QString::fromStdString(response.data.dump()), QStringLiteral(R"({"b":1,"a":[1,2],"message":"سلام"})"));
        QVERIFY(response.headers.value(QStringLiteral("content-type")).join(',').contains("application/json"));
        QCOMPARE(response.requestedUrl, QUrl(url(QStringLiteral("/echo"))));
    }

    void headersOfEachOperation_data()
    {
        QTest::addColumn<Op>("op");
        QTest::addColumn<QString>("token");
        QTest::addColumn<HttpHeaderMap>("expected");
        const QString pass = kGatePass;
        const HttpHeaderMap defaults{{"Content-Type", "application/json"},
                                     {"Accept", "application/json"},
                                     {"User-Agent", "tavora"},
                                     {"x-gate-pass", pass},
                                     {"Environment", "development"}};
        const HttpHeaderMap tokenSet{{"Content-Type", "application/json"},
                                     {"Accept", "application/json"},
                                     {"User-Agent", "tavora"},
                                     {"x-gate-pass", pass}};
        auto with = [](HttpHeaderMap map, const QString& auth) {
            map.insert(QStringLiteral("Authorization"), auth);
            return map;
        };
        QTest::newRow("get, no token") << Op::Get << QString() << defaults;
        QTest::newRow("get if available, no token") << Op::GetWithTokenOption << QString() << defaults;
        QTest::newRow("get with token, no token") << Op::GetWithToken << QString() << tokenSet;
        QTest::newRow("post, no token") << Op::Post << QString() << defaults;
        QTest::newRow("post with token, no token") << Op::PostWithToken << QString() << with(tokenSet, "Bearer ");
        QTest::newRow("get if available, token")
            << Op::GetWithTokenOption << "tok-123" << with(defaults, "Bearer tok-123");
        // The token added for one request is not kept for the next.
        QTest::newRow("get after it, token") << Op::Get << "tok-123" << defaults;
        QTest::newRow("get with token, token") << Op::GetWithToken << "tok-123" << with(tokenSet, "Bearer tok-123");
        QTest::newRow("post, token") << Op::Post << "tok-123" << defaults;
        QTest::newRow("post with token, token") << Op::PostWithToken << "tok-123" << with(tokenSet, "Bearer tok-123");
    }

    void headersOfEachOperation()
    {
        QFETCH(Op, op);
        QFETCH(QString, token);
        QFETCH(HttpHeaderMap, expected);
        QVERIFY(runTask(AppData::saveAccessToken(token)).done);
        const auto result = runTask(call(op, url(QStringLiteral("/echo"))));
        QVERIFY(result.value);
        const QJsonArray log = m_service->requests();
        QCOMPARE(log.size(), 1);
        const QJsonObject entry = log.first().toObject();
        QCOMPARE(chosenHeaders(entry.value(QStringLiteral("headers")).toObject()), lowerCased(expected));
        if (op == Op::Post || op == Op::PostWithToken)
            QCOMPARE(entry.value(QStringLiteral("body")).toString(), QStringLiteral(R"({"b":1,"a":"x"})"));
    }

    void errorStatusPrintsAndMaySendToSignIn_data()
    {
        QTest::addColumn<Op>("op");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("signIn");
        QTest::newRow("get 401") << Op::Get << 401 << true;
        QTest::newRow("get 403") << Op::Get << 403 << true;
        QTest::newRow("get with token 401") << Op::GetWithToken << 401 << true;
        QTest::newRow("post 401") << Op::Post << 401 << true;
        QTest::newRow("post with token 403") << Op::PostWithToken << 403 << true;
        QTest::newRow("post 401, not redirecting") << Op::PostNoRedirect << 401 << false;
        QTest::newRow("post 403, not redirecting") << Op::PostNoRedirect << 403 << false;
        QTest::newRow("get 500") << Op::Get << 500 << false;
        QTest::newRow("post 500") << Op::Post << 500 << false;
        QTest::newRow("get 404") << Op::Get << 404 << false;
    }

    void errorStatusPrintsAndMaySendToSignIn()
    {
        QFETCH(Op, op);
        QFETCH(int, status);
        QFETCH(bool, signIn);
        QVERIFY(m_service->setFault(QStringLiteral("/wp-json/api/v1/echo"), QStringLiteral("status:%1").arg(status)));
        MessageCapture capture;
        const auto result = runTask(call(op, url(QStringLiteral("/echo"))));
        const auto failure = result.errorAs<ServiceFailure>();
        QVERIFY(failure);
        QCOMPARE(failure->kind(), ServiceFailureKind::BadResponse);
        QCOMPARE(failure->status(), std::optional<int>(status));
        QCOMPARE(failure->body().value("message", ""), QStringLiteral("fault: status %1").arg(status).toStdString());
        QCOMPARE(capture.takeErrorLines(),
                 QStringList{QStringLiteral("ERROR [%1] => DATA: {\"message\":\"fault: status %1\"}").arg(status)});
        QCOMPARE(m_unauthorized, signIn ? 1 : 0);
    }

    void refusedConnectionPrintsNull()
    {
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const int port = closed.serverPort();
        closed.close();
        MessageCapture capture;
        const auto result = runTask(httpGet(QStringLiteral("https://localhost:%1/x").arg(port)));
        const auto failure = result.errorAs<ServiceFailure>();
        QVERIFY(failure);
        QCOMPARE(failure->kind(), ServiceFailureKind::Connection);
        QVERIFY(!failure->status());
        QCOMPARE(capture.takeErrorLines(), QStringList{QStringLiteral("ERROR [null] => DATA: null")});
        QCOMPARE(m_unauthorized, 0);
    }

    // A server that never answers: the GET's receive time-out ends it as a service failure,
    // the POST (no time-out of its own) and a GET with a longer time-out hit the overall bound.
    void silentServer_data()
    {
        QTest::addColumn<Op>("op");
        QTest::addColumn<int>("sendAndReceive");
        QTest::addColumn<bool>("overall");
        QTest::newRow("get") << Op::Get << 30 << false;
        QTest::newRow("post") << Op::Post << 0 << true;
        QTest::newRow("post with token") << Op::PostWithToken << 0 << true;
        QTest::newRow("get, time-out past the bound") << Op::Get << 60 << true;
    }

    void silentServer()
    {
        QFETCH(Op, op);
        QFETCH(int, sendAndReceive);
        QFETCH(bool, overall);
        gatewayTimeouts().second = std::chrono::milliseconds(40);
        QVERIFY(m_service->setFault(QStringLiteral("/wp-json/api/v1/echo"), QStringLiteral("hang")));
        MessageCapture capture;
        const QString address = url(QStringLiteral("/echo"));
        const auto result = runTask(
            op == Op::Get ? httpGet(address, {.sendAndReciveTimout = sendAndReceive}) : call(op, address), 20000);
        QVERIFY(result.done);
        if (overall) {
            QVERIFY(result.errorAs<OverallTimeout>());
            QVERIFY(capture.takeErrorLines().isEmpty());
        } else {
            const auto failure = result.errorAs<ServiceFailure>();
            QVERIFY(failure);
            QCOMPARE(failure->kind(), ServiceFailureKind::Timeout);
            QCOMPARE(capture.takeErrorLines(), QStringList{QStringLiteral("ERROR [null] => DATA: null")});
        }
        QCOMPARE(m_unauthorized, 0);
    }

    // Server certificates are always checked; the service takes only our CA's client certificates.
    void certificates_data()
    {
        QTest::addColumn<QString>("client");
        QTest::addColumn<bool>("withCa");
        QTest::addColumn<bool>("corrupt");
        QTest::newRow("server CA not trusted") << "client-2" << false << false;
        QTest::newRow("foreign client certificate") << "foreign-client" << true << false;
        QTest::newRow("unreadable key") << "client-2" << true << true;
    }

    void certificates()
    {
        QFETCH(QString, client);
        QFETCH(bool, withCa);
        QFETCH(bool, corrupt);
        MessageCapture capture;
        ClientMaterial material = clientMaterial(client, withCa);
        if (corrupt)
            material.key = QStringLiteral("-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----\n");
        registerClient(material);
        const auto result = runTask(httpGet(url(QStringLiteral("/echo"))));
        const auto failure = result.errorAs<ServiceFailure>();
        QVERIFY(failure);
        QVERIFY(!failure->status());
        QCOMPARE(capture.takeErrorLines(), QStringList{QStringLiteral("ERROR [null] => DATA: null")});
        for (const QString& line : capture.takeLines())
            QVERIFY(!line.contains(QLatin1String("PRIVATE KEY")));
    }

    void requestInFlightFinishesOnTheReplacedClient()
    {
        QVERIFY(m_service->setFault(QStringLiteral("/wp-json/api/v1/echo"), QStringLiteral("delay:300")));
        auto pending = httpGet(url(QStringLiteral("/echo")));
        ClientMaterial broken = clientMaterial(QStringLiteral("client-2"));
        broken.chain.clear();
        registerClient(broken); // the next candidate's client
        const auto result = runTask(std::move(pending));
        QVERIFY(result.value);
        QCOMPARE(result.value->statusCode, 200);
        QVERIFY(runTask(httpGet(url(QStringLiteral("/echo")))).errorAs<ServiceFailure>());
    }

    // Redirects: followed for GET up to five times; to another host without the secrets.
    void redirects()
    {
        int hops = 0;
        // Another host, trusted by the system as a public host is, that asks for a client
        // certificate without requiring one.
        ScriptedTlsServer other(
            [](const ScriptedTlsServer::Request&) {
                return ScriptedTlsServer::Answer{200, {{"Content-Type", "application/json"}}, R"({"where":"other"})"};
            },
            true);
        QVERIFY(other.listen());
        const QSslConfiguration systemTls = QSslConfiguration::defaultConfiguration();
        QSslConfiguration trusting = systemTls;
        trusting.addCaCertificates(QSslCertificate::fromData(testsupport::readPem(QStringLiteral("ca.pem"))));
        QSslConfiguration::setDefaultConfiguration(trusting);
        const auto restore = qScopeGuard([&] { QSslConfiguration::setDefaultConfiguration(systemTls); });
        ScriptedTlsServer first([&](const ScriptedTlsServer::Request& request) {
            ScriptedTlsServer::Answer answer;
            answer.status = 302;
            if (request.target == "/same")
                answer.headers = {{"Location", "/landing"}};
            else if (request.target == "/away")
                answer.headers = {{"Location", "https://127.0.0.1:" + QByteArray::number(other.port()) + "/there"}};
            else if (request.target == "/loop")
                answer.headers = {{"Location", "/loop"}}, ++hops;
            else
                answer = {200, {{"Content-Type", "application/json"}}, R"({"where":"first"})"};
            return answer;
        });
        QVERIFY(first.listen());
        QVERIFY(runTask(AppData::saveAccessToken(QStringLiteral("tok-9"))).done);
        const QString base = QStringLiteral("https://localhost:%1").arg(first.port());
        hostSelection().domain = QStringLiteral("localhost:%1").arg(first.port());

        auto same = runTask(httpGetWithToken(base + QLatin1String("/same")));
        QVERIFY(same.value);
        QCOMPARE(same.value->data.value("where", ""), std::string("first"));
        QCOMPARE(same.value->realUrl, QUrl(base + QLatin1String("/landing")));
        QCOMPARE(first.requests().last().headers.value("authorization"), QByteArray("Bearer tok-9"));
        QCOMPARE(first.requests().last().headers.value("x-gate-pass"), kGatePass.toUtf8());

        auto away = runTask(httpGetWithToken(base + QLatin1String("/away")));
        QVERIFY(away.value);
        QCOMPARE(away.value->data.value("where", ""), std::string("other"));
        QCOMPARE(other.requests().size(), 1);
        QVERIFY(!other.requests().first().headers.contains("authorization"));
        QVERIFY(!other.requests().first().headers.contains("x-gate-pass"));
        QVERIFY(!other.requests().first().clientCertificate);
        QCOMPARE(other.requests().first().headers.value("user-agent"), QByteArray("tavora"));

        MessageCapture capture;
        auto loop = runTask(httpGet(base + QLatin1String("/loop")));
        const auto failure = loop.errorAs<ServiceFailure>();
        QVERIFY(failure);
        QCOMPARE(failure->kind(), ServiceFailureKind::TooManyRedirects);
        QCOMPARE(hops, 6); // the first request and five redirects
        QCOMPARE(capture.takeErrorLines(), QStringList{QStringLiteral("ERROR [null] => DATA: null")});

        // A POST does not follow: the redirect is its (failed) answer.
        auto post = runTask(httpPost(base + QLatin1String("/same"), {}));
        QCOMPARE(post.errorAs<ServiceFailure>()->status(), std::optional<int>(302));
        QCOMPARE(capture.takeErrorLines().size(), 1);
    }
};

QTEST_GUILESS_MAIN(GatewayServiceTest)
#include "gateway_service_test.moc"
