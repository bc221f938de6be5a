// Hostile answers against the gateway, over real TLS from the stand-in service: bodies nested
// tens of thousands of levels deep and bodies of 100 MB. Each is refused while it is read, as
// a decoding failure that pages answer with their message and a retry, never a crash.
#include "config/di/locator.h"
#include "config/di/register_http.h"
#include "core/json/answer_bounds.h"
#include "core/network/host_selection.h"
#include "core/network/http_handler.h"
#include "core/network/unauthorized_hook.h"
#include "core/settings/app_settings.h"
#include "features/home/data/data_source/main_api_provider.h"
#include "features/home/repositories/main_repository.h"
#include "gateway_fixture.h"
#include "message_capture.h"
#include "task_runner.h"

#include <QTest>

using namespace tavora::di;
using namespace tavora::home;
using namespace tavora::json;
using namespace tavora::net;
using namespace tavora::settings;

using namespace gatewaytest;
using testsupport::DevService;

namespace {

QString nested(int depth)
{
    return QString(depth, QLatin1Char('[')) + QString(depth, QLatin1Char(']'));
}

} // namespace

class AnswerBoundsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<DevService> m_service;
    int m_unauthorized = 0;

    QString url(const QString& path) const { return m_service->baseUrl() + QLatin1String("/wp-json/api/v1") + path; }

private Q_SLOTS:
    void initTestCase()
    {
        DevService::Config config;
        config.gatePass = kGatePass;
        config.decoy = false;
        m_service = std::make_unique<DevService>(config);
        QVERIFY2(m_service->start(), qPrintable(m_service->errorString()));
        AppSettings settings;
        settings.gatePass = kGatePass;
        setAppSettings(settings);
        setUnauthorizedHandler([this] { ++m_unauthorized; });
        const ClientMaterial m = clientMaterial(QStringLiteral("client-2"));
        hostSelection() = HostSelection{m_service->host(), m.chain, m.key, m.ca};
        registerHttpIn(locator(), m.chain, m.key, m.ca);
    }

    void cleanupTestCase()
    {
        locator().unregister<HttpClient>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void init()
    {
        m_service->clearFaults();
        m_unauthorized = 0;
    }

    // Deep bodies under any status: refused before a tree is built; an error status still
    // prints its line (with the reason, not the body) and a 401 still opens sign-in.
    void deepBodyIsADecodingFailure_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("line"); // the interceptor's line; empty: none
        QTest::addColumn<int>("signIn");
        QTest::newRow("500") << 500 << "ERROR [500] => DATA: <refused: the answer is nested deeper than 64 levels>"
                             << 0;
        QTest::newRow("401") << 401 << "ERROR [401] => DATA: <refused: the answer is nested deeper than 64 levels>"
                             << 1;
        QTest::newRow("200") << 200 << QString() << 0;
    }

    void deepBodyIsADecodingFailure()
    {
        QFETCH(int, status);
        QFETCH(QString, line);
        QFETCH(int, signIn);
        QVERIFY(m_service->setFault(QStringLiteral("/wp-json/api/v1/echo"),
                                    QStringLiteral("answer:%1:").arg(status) + nested(50000)));
        MessageCapture capture;
        const auto result = runTask(httpGet(url(QStringLiteral("/echo"))));
        QVERIFY(result.done);
        const auto refused = result.errorAs<AnswerRefused>();
        QVERIFY(refused);
        QVERIFY(result.errorAs<DecodeError>());
        QCOMPARE(QString::fromUtf8(refused->what()), QStringLiteral("the answer is nested deeper than 64 levels"));
        QCOMPARE(capture.takeErrorLines(), line.isEmpty() ? QStringList() : QStringList{line});
        QCOMPARE(m_unauthorized, signIn);
    }

    // A title whose "tags" nest 50,000 deep reaches the page as a decoding failure (which it
    // answers with its message and a retry), not as "no title"; 60 levels of tags still
    // decode as far as their type allows.
    void deepTitleReachesThePageAsDecodingFailure()
    {
        MainApiProvider provider;
        MainRepository repository(provider);
        const QString path = QStringLiteral("/wp-json/api/v1/data-post/5");
        QVERIFY(m_service->setFault(path, QStringLiteral(R"(answer:200:{"id":5,"title":"T","tags":)") + nested(50000) +
                                              QLatin1Char('}')));
        MessageCapture capture;
        auto deep = runTask(repository.getPostData(QStringLiteral("5")));
        QVERIFY(deep.done);
        QVERIFY(deep.errorAs<AnswerRefused>());

        QVERIFY(m_service->setFault(path, QStringLiteral(R"(answer:200:{"id":5,"title":"T","tags":)") + nested(60) +
                                              QLatin1Char('}')));
        auto shallow = runTask(repository.getPostData(QStringLiteral("5")));
        QVERIFY(shallow.done);
        QVERIFY(!shallow.errorAs<AnswerRefused>());
    }

    // 100 MB, with or without a Content-Length: the transfer stops at 8 MB and the request
    // fails; the next request on the same client goes through.
    void hugeAnswerIsCut_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("with a length") << "huge:100000000";
        QTest::newRow("chunked") << "huge-chunked:100000000";
    }

    void hugeAnswerIsCut()
    {
        QFETCH(QString, fault);
        QVERIFY(m_service->setFault(QStringLiteral("/wp-json/api/v1/echo"), fault));
        MessageCapture capture;
        const auto result = runTask(httpGet(url(QStringLiteral("/echo"))));
        QVERIFY(result.done);
        const auto refused = result.errorAs<AnswerRefused>();
        QVERIFY(refused);
        QCOMPARE(QString::fromUtf8(refused->what()), QStringLiteral("the answer is larger than 8388608 bytes"));

        // Just below the bound an answer is read in full.
        QVERIFY(m_service->setFault(QStringLiteral("/wp-json/api/v1/echo"), QStringLiteral("huge:8000000")));
        const auto below = runTask(httpGet(url(QStringLiteral("/echo"))));
        QVERIFY(below.value);
        QCOMPARE(below.value->data.size(), std::size_t(3999999));
    }
};

QTEST_GUILESS_MAIN(AnswerBoundsTest)
#include "answer_bounds_test.moc"
