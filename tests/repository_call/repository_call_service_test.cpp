// The failure policies (core/network/repository_call.h) with calls made through the request
// helper (core/network/service_request.h) to the stand-in service over real TLS: an answer, a
// refusal with the service's reason, an error status and an answer of the wrong shape.
#include "core/network/repository_call.h"
#include "core/network/service_request.h"
#include "core/style/app_colors.h"
#include "services/service_fixture.h"

using namespace tavora::di;
using namespace tavora::json;
using namespace tavora::net;
using namespace tavora::style;

using namespace servicetest;
using jsonio::Json;

namespace {
const QString kApi = QStringLiteral("/wp-json/api/v1");

// The themes as JSON objects, under `policy`.
QCoro::Task<jsonio::JsonList> themes(FailurePolicy policy)
{
    return repositoryCall(
        serviceGet(QStringLiteral("/get-mazmon")), policy, "/get-mazmon",
        [](const HttpResponse& response) { return jsonio::objectListAnswer(response.data, "/get-mazmon"); });
}
} // namespace

class RepositoryCallServiceTest : public QObject {
    Q_OBJECT
    DevService m_service{DevService::Config{.decoy = false}};

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(m_service.start(), qPrintable(m_service.errorString()));
        setupLocator();
        registerClientFor(m_service.host());
    }

    void init() { QVERIFY(m_service.clearFaults()); }

    void cleanupTestCase()
    {
        locator().unregister<HttpClient>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void answerIsDecoded()
    {
        MessageRecorder told;
        QVERIFY(!wait(themes(FailurePolicy::ServiceFailureOnly)).isEmpty());
        QVERIFY(told.messages.isEmpty());
    }

    void errorStatusGivesTheNeutralResult()
    {
        QVERIFY(m_service.setFault(kApi + "/get-mazmon", QStringLiteral("status:500")));
        MessageRecorder told;
        QVERIFY(wait(themes(FailurePolicy::ServiceFailureOnly)).isEmpty());
        QVERIFY(told.messages.isEmpty());
    }

    void refusalIsToldToTheViewer()
    {
        QVERIFY(m_service.setFault(kApi + "/get-mazmon", QStringLiteral(R"(answer:422:{"message":"کد نامعتبر است"})")));
        MessageRecorder told;
        QVERIFY(wait(themes(FailurePolicy::TellViewer)).isEmpty());
        QCOMPARE(told.messages.size(), 1);
        QCOMPARE(told.messages.first().text, QStringLiteral("کد نامعتبر است"));
        QCOMPARE(told.messages.first().color, QColor(AppColors::red));
    }

    void wrongShapeReachesTheCatalogueCaller()
    {
        QVERIFY(m_service.setFault(kApi + "/get-mazmon", QStringLiteral(R"(json:{"results":[]})")));
        QVERIFY_THROWS_EXCEPTION(DecodeError, wait(themes(FailurePolicy::ServiceFailureOnly)));
        // The account pages get the neutral result instead.
        QVERIFY(wait(themes(FailurePolicy::LogEverything)).isEmpty());
    }
};

QTEST_GUILESS_MAIN(RepositoryCallServiceTest)
#include "repository_call_service_test.moc"
