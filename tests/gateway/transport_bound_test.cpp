// The whole-call bound of a request meeting its answer: the answer's "finished" is already
// queued when the bound's timer fires in the same turn of the event loop. Whichever wins, the
// request ends once, with the answer or as expired, and nothing is delivered afterwards into
// the finished request (under AddressSanitizer a late delivery is a use after free; without
// it, usually a crash a few events later).
#include "core/network/http_transport.h"
#include "support/dev_service.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>

using namespace tavora::net;

using testsupport::DevService;

namespace {

struct Outcome {
    RawReply reply;
    bool done = false;
};

QCoro::Task<> sendInto(HttpTransport* transport, RawRequest request, Outcome* out)
{
    out->reply = co_await transport->send(std::move(request));
    out->done = true;
}

} // namespace

class TransportBoundTest : public QObject {
    Q_OBJECT
    std::unique_ptr<DevService> m_service;

private Q_SLOTS:
    void initTestCase()
    {
        m_service = std::make_unique<DevService>(DevService::Config{.decoy = false});
        QVERIFY2(m_service->start(), qPrintable(m_service->errorString()));
    }

    void answerAndBoundInTheSameTurn_data()
    {
        QTest::addColumn<int>("boundMs");
        QTest::addColumn<int>("transferTimeoutMs");
        QTest::newRow("bound alone") << 150 << 0;
        QTest::newRow("bound and transfer time-out") << 150 << 150;
    }

    void answerAndBoundInTheSameTurn()
    {
        QFETCH(int, boundMs);
        QFETCH(int, transferTimeoutMs);
        // A plain address: the answer comes from the service's own process, so it arrives
        // while this thread is asleep.
        HttpTransport transport(QSslConfiguration::defaultConfiguration(), [] { return QString(); });
        for (int round = 0; round < 5; ++round) {
            RawRequest request;
            request.url = m_service->mediaUrl(QStringLiteral("/__control/faults"));
            request.deadline = QDeadlineTimer(boundMs);
            request.transferTimeoutMs = transferTimeoutMs;
            Outcome outcome;
            sendInto(&transport, request, &outcome);
            QCoreApplication::processEvents(); // the request leaves
            // The answer is read by the network thread and the bound passes, both before the
            // event loop runs again.
            QThread::msleep(boundMs + 400);
            QTRY_VERIFY_WITH_TIMEOUT(outcome.done, 10000);
            QVERIFY2(outcome.reply.status == 200 || outcome.reply.deadlineExpired, qPrintable(outcome.reply.errorText));
            // Whatever was still queued for the request is delivered now.
            QTest::qWait(50);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
};

QTEST_GUILESS_MAIN(TransportBoundTest)
#include "transport_bound_test.moc"
