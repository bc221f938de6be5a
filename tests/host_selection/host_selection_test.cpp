// Choosing the service host over real TLS: each candidate is probed with its own client
// certificate, and only a genuine answer from an allowed address is kept.
#include "config/di/di.h"
#include "config/di/locator.h"
#include "core/network/dns_lookup.h"
#include "core/network/host_selection.h"
#include "core/network/http_client.h"
#include "core/network/unauthorized_hook.h"
#include "core/settings/app_settings.h"
#include "features/introducation/data/host_selector.h"
#include "support/dev_service.h"
#include "support/host_fixture.h"

#include <QCoroTask>
#include <QTest>

using namespace tavora::di;
using namespace tavora::intro;
using namespace tavora::net;
using namespace tavora::settings;

using namespace std::chrono_literals;
using testsupport::DevService;

namespace {

// Probe requests a service received, as (port, client certificate) pairs.
QList<QPair<int, QString>> probes(DevService& service)
{
    // Keeps log order and drops everything but version checks, so the exact comparisons below are
    // not disturbed by other requests the service logs.
    QList<QPair<int, QString>> seen;
    const QJsonArray log = service.requests();
    for (const QJsonValue& entry : log) {
        const QJsonObject request = entry.toObject();
        if (request[QStringLiteral("path")].toString().endsWith(QStringLiteral("/checkversion")))
            seen.append(
                {request[QStringLiteral("port")].toInt(), request[QStringLiteral("clientCertificate")].toString()});
    }
    return seen;
}

// The platform's look-up, except that the first IPv4 check of a candidate answers `fake`.
HostSelector::Lookup fakeFirstAddressCheck(std::optional<QList<QHostAddress>> fake)
{
    // The flag sits behind a shared_ptr so that copies of the returned callable share one "already
    // used" state, and so that the lambda, whose captures are const, can still set it.
    auto used = std::make_shared<bool>(false);
    // Captures belong to the lambda object, not to the coroutine frame. Both are read before the
    // first co_await, and the parameters are taken by value, so nothing after a suspension depends
    // on the lambda still existing.
    return [fake, used](QString host,
                        std::chrono::milliseconds timeout) -> QCoro::Task<std::optional<QList<QHostAddress>>> {
        // A 5-second timeout is what identifies an address check here; look-ups with any other
        // timeout pass through. The flag is set before answering, so the next candidate's check
        // gets real addresses.
        if (timeout == 5s && !*used) {
            *used = true;
            // An empty optional stands for a look-up that failed, an empty list for one that
            // worked and found nothing; addressRule expects different outcomes for the two.
            co_return fake;
        }
        co_return co_await lookupAddresses(host, timeout);
    };
}

} // namespace

// Two local services play the two candidate hosts. Each test runs one selection through select(),
// then compares the chosen index, the probes each service logged and the global hostSelection().
class HostSelectionTest : public QObject {
    Q_OBJECT
private:
    DevService first{DevService::Config{.decoy = true}};
    DevService second{DevService::Config{.decoy = false}};
    // Calls of the unauthorized handler. It keeps growing across tests, so a test that checks it
    // must set it to zero first.
    int unauthorized = 0;

    // Clears both logs first, so probes() afterwards shows this selection alone, and blocks until
    // the coroutine ends. The result is the index into `candidates`, or nothing when all were
    // rejected. Both services are judged by the marker in first's configuration.
    std::optional<int> select(std::vector<HostCandidate> candidates, HostSelector::Lookup lookup = {})
    {
        first.clearRequests();
        second.clearRequests();
        HostSelector selector(std::move(lookup));
        return QCoro::waitFor(selector.select(std::move(candidates), first.config().marker));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(first.start(), qPrintable(first.errorString()));
        QVERIFY2(second.start(), qPrintable(second.errorString()));
        setupLocator();
        setUnauthorizedHandler([this] { ++unauthorized; });
    }

    // Runs after each data row too, even a failed one, so a "status:500" set for one row cannot
    // reach the next.
    void cleanup() { first.clearFaults(); }

    // The client the selector installed goes with the application object, not at exit.
    void cleanupTestCase()
    {
        // The check covers a run that ended before any selection installed a client.
        if (locator().isRegistered<HttpClient>())
            locator().unregister<HttpClient>();
        // No event loop runs after this, so objects waiting on deleteLater() are deleted here by
        // hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void genuineFirstCandidateIsKeptWithoutContactingSecond()
    {
        const auto chosen = select({testsupport::hostCandidate(first.host(), QStringLiteral("client-1")),
                                    testsupport::hostCandidate(second.host(), QStringLiteral("client-2"))});
        QCOMPARE(chosen, std::optional<int>(0));
        // Comparing the whole list also proves that the candidate was probed exactly once.
        QCOMPARE(probes(first), (QList<QPair<int, QString>>{{first.httpsPort(), QStringLiteral("tavora-client-1")}}));
        QVERIFY(probes(second).isEmpty());
        QCOMPARE(hostSelection().domain, first.host());
    }

    void rejectedFirstFallsThroughToSecondWithItsOwnCertificate_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("useDecoy");
        QTest::addColumn<int>("unauthorizedCalls");
        // No fault is set here: the request goes to the decoy host of the same service, so it
        // still shows up in first's log.
        QTest::newRow("marker missing") << QString() << true << 0;
        QTest::newRow("status 500") << QStringLiteral("status:500") << false << 0;
        // Of the three rows, only the 401 one expects the unauthorized handler to run, once, and
        // the selection must still go on to the second candidate.
        QTest::newRow("status 401") << QStringLiteral("status:401") << false << 1;
    }

    void rejectedFirstFallsThroughToSecondWithItsOwnCertificate()
    {
        QFETCH(QString, fault);
        QFETCH(bool, useDecoy);
        QFETCH(int, unauthorizedCalls);
        if (!fault.isEmpty())
            QVERIFY(first.setFault(QStringLiteral("/wp-json/api/v1/p/windows/checkversion"), fault));
        unauthorized = 0;
        const auto chosen = select(
            {testsupport::hostCandidate(useDecoy ? first.decoyHost() : first.host(), QStringLiteral("client-1")),
             testsupport::hostCandidate(second.host(), QStringLiteral("client-2"))});
        QCOMPARE(chosen, std::optional<int>(1));
        QCOMPARE(probes(second), (QList<QPair<int, QString>>{{second.httpsPort(), QStringLiteral("tavora-client-2")}}));
        // The size is compared before first() is called, because first() on an empty list is not
        // allowed; QCOMPARE leaves the test when it fails.
        QCOMPARE(probes(first).size(), 1);
        QCOMPARE(probes(first).first().second, QStringLiteral("tavora-client-1"));
        QCOMPARE(hostSelection().domain, second.host());
        QCOMPARE(unauthorized, unauthorizedCalls);
    }

    void addressRule_data()
    {
        QTest::addColumn<std::optional<QList<QHostAddress>>>("addresses");
        QTest::addColumn<int>("expected");
        using List = QList<QHostAddress>;
        QTest::newRow("10.10.0.5") << std::optional(List{QHostAddress(QStringLiteral("10.10.0.5"))}) << 1;
        QTest::newRow("10.100.0.5") << std::optional(List{QHostAddress(QStringLiteral("10.100.0.5"))}) << 1;
        QTest::newRow("10.1.0.5") << std::optional(List{QHostAddress(QStringLiteral("10.1.0.5"))}) << 0;
        QTest::newRow("IPv6 first, then 10.10.1.1")
            << std::optional(List{QHostAddress(QStringLiteral("::1")), QHostAddress(QStringLiteral("10.10.1.1"))}) << 1;
        // No address at all does not refuse the candidate, but a failed look-up does.
        QTest::newRow("empty list") << std::optional(List{}) << 0;
        QTest::newRow("failed look-up") << std::optional<List>() << 1;
    }

    void addressRule()
    {
        QFETCH(std::optional<QList<QHostAddress>>, addresses);
        QFETCH(int, expected);
        const auto chosen = select({testsupport::hostCandidate(first.host(), QStringLiteral("client-1")),
                                    testsupport::hostCandidate(second.host(), QStringLiteral("client-2"))},
                                   fakeFirstAddressCheck(addresses));
        QCOMPARE(chosen, std::optional<int>(expected));
    }

    void everyCandidateRejectedLeavesSelectionOnTheLast()
    {
        const auto chosen = select({testsupport::hostCandidate(first.decoyHost(), QStringLiteral("client-1")),
                                    testsupport::hostCandidate(first.decoyHost(), QStringLiteral("client-2"))});
        QVERIFY(!chosen);
        QCOMPARE(hostSelection().domain, first.decoyHost());
        // Both candidates have the same domain, so the line above cannot tell which one was left
        // selected; the second one's certificate in the chain does.
        QVERIFY(hostSelection().certificateChain.contains(
            QString::fromLatin1(testsupport::readPem(QStringLiteral("client-2.pem")))));
    }

    void connectivityCheck()
    {
        HostSelector selector;
        QVERIFY(QCoro::waitFor(selector.hasInternet(QStringLiteral("localhost"))));
        // The .invalid top-level domain is reserved and never resolves, so this needs no outside
        // network to fail.
        QVERIFY(!QCoro::waitFor(selector.hasInternet(QStringLiteral("no-such-host.invalid"))));
    }
};

QTEST_GUILESS_MAIN(HostSelectionTest)
#include "host_selection_test.moc"
