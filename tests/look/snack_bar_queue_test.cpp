/*
 * Drives the snack bar queue with real timers and no widgets, judging it by its shown and hidden
 * signals. One message is current at a time: a message shown while another is current waits, and
 * takes its turn when the current one times out or is closed. Signal spies record each change, so
 * they are attached before the first message is queued. Tests about timing use a short duration,
 * while tests about closing and clearing use a minute, so that no timeout can interfere.
 */
#include "core/utils/snack_bar_queue.h"

#include <QSignalSpy>
#include <QTest>

using namespace tavora::app;

// A short duration keeps the test quick; the order of events is what matters.
constexpr int duration = 150;

class SnackBarQueueTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void defaultDurationIsThreeSeconds()
    {
        SnackBarQueue queue;
        QCOMPARE(queue.durationMs(), 3000);
    }

    void secondWaitsForTheFirstToFinish()
    {
        SnackBarQueue queue(duration);
        QSignalSpy shown(&queue, &SnackBarQueue::shown);
        QSignalSpy hidden(&queue, &SnackBarQueue::hidden);

        queue.show(QStringLiteral("اول"), Qt::red);
        queue.show(QStringLiteral("دوم"), Qt::green);
        // The first message is signalled from inside show(), before the event loop runs. The
        // second has been counted as pending, and the current one is not part of that count.
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.at(0).at(0).toString(), QStringLiteral("اول"));
        QCOMPARE(queue.currentColor(), QColor(Qt::red));
        QCOMPARE(queue.pendingCount(), 1);

        // Halfway through the first one the second is still waiting.
        QTest::qWait(duration / 2);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(hidden.size(), 0);

        // The wait may last ten times the duration, so a slow machine does not fail the test; it
        // ends as soon as the second message appears.
        QTRY_COMPARE_WITH_TIMEOUT(shown.size(), 2, duration * 10);
        QCOMPARE(hidden.size(), 1);
        QCOMPARE(shown.at(1).at(0).toString(), QStringLiteral("دوم"));
        QCOMPARE(shown.at(1).at(1).value<QColor>(), QColor(Qt::green));

        QTRY_COMPARE_WITH_TIMEOUT(hidden.size(), 2, duration * 10);
        QVERIFY(!queue.isShowing());
    }

    void closeCurrentHidesAtOnceAndShowsTheNext()
    {
        SnackBarQueue queue(60'000); // would stay for a minute on its own
        QSignalSpy shown(&queue, &SnackBarQueue::shown);
        QSignalSpy hidden(&queue, &SnackBarQueue::hidden);

        queue.show(QStringLiteral("اول"), Qt::red);
        queue.show(QStringLiteral("دوم"), Qt::blue);
        queue.closeCurrent();
        QCOMPARE(hidden.size(), 1);
        QCOMPARE(shown.size(), 2);
        QCOMPARE(queue.currentMessage(), QStringLiteral("دوم"));

        queue.closeCurrent();
        QCOMPARE(hidden.size(), 2);
        QVERIFY(!queue.isShowing());

        // Closing with nothing on screen does nothing.
        queue.closeCurrent();
        QCOMPARE(hidden.size(), 2);
    }

    // Both waits are 100 of the 150 ms. The check comes about 200 ms after the first message
    // began, past its own end at 150, but only 100 ms into the second.
    void theNextOneGetsItsFullDurationAfterAClose()
    {
        SnackBarQueue queue(duration);
        QSignalSpy hidden(&queue, &SnackBarQueue::hidden);
        queue.show(QStringLiteral("اول"), Qt::red);
        QTest::qWait(duration * 2 / 3);
        queue.show(QStringLiteral("دوم"), Qt::red);
        queue.closeCurrent();
        // The first one's timer must not cut the second one short.
        QTest::qWait(duration * 2 / 3);
        QCOMPARE(hidden.size(), 1);
        QVERIFY(queue.isShowing());
        QTRY_COMPARE_WITH_TIMEOUT(hidden.size(), 2, duration * 10);
    }

    void clearDropsTheWaitingOnes()
    {
        SnackBarQueue queue(60'000);
        QSignalSpy shown(&queue, &SnackBarQueue::shown);
        queue.show(QStringLiteral("اول"), Qt::red);
        queue.show(QStringLiteral("دوم"), Qt::red);
        queue.clear();
        QVERIFY(!queue.isShowing());
        // Still one signal: clearing must not bring the waiting message up on its way out.
        QCOMPARE(shown.size(), 1);
        QCOMPARE(queue.pendingCount(), 0);
    }
};

QTEST_GUILESS_MAIN(SnackBarQueueTest)
#include "snack_bar_queue_test.moc"
