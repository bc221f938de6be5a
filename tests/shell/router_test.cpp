// Navigation history: frame pages stay beside the side menu, full-window pages cover it,
// clearing leaves nothing to go back to, and a pushed page's close value reaches its caller.
#include "config/router/app_router.h"
#include "config/router/route_page.h"
#include "config/router/router.h"
#include "support/router_shell.h"

#include <QCoroTask>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QTest>

using namespace tavora::routing;

namespace {

// Stands in for a real page and records what the router hands it. The path becomes the object
// name, which tells pages apart when debugging.
class ArgumentPage : public QLabel, public RouteArgumentReceiver {
public:
    explicit ArgumentPage(const QString& path) { setObjectName(path); }
    void setRouteArgument(const QVariant& argument) override
    {
        received = argument;
        ++deliveries;
    }
    QVariant received;
    // Counted apart from the value, because an invalid QVariant in received could mean either that
    // nothing came yet or that an empty argument was delivered.
    int deliveries = 0;
};

// Coroutine lambdas must not capture: their closure is gone once the first suspension
// returns, so the state is passed as parameters, which live in the coroutine frame.
QCoro::Task<> awaitRoute(QString path, QVariant argument, bool clear, QVariant* result, bool* done)
{
    *result = co_await nextRoute(path, argument, clear);
    *done = true;
}

// The flag is true for pages that cover the whole window and false for those shown in the frame
// beside the menu. Each builder holds its own copy of the path, as it runs later, when the loop
// variable is gone.
QList<RouteDefinition> testRoutes()
{
    QList<RouteDefinition> routes;
    for (const char* path : {"/splash", "/post-player"})
        routes.append(
            {QString::fromLatin1(path), true, [p = QString::fromLatin1(path)] { return new ArgumentPage(p); }});
    for (const char* path : {"/home", "/movie-details", "/movies", "/buy-plan"})
        routes.append(
            {QString::fromLatin1(path), false, [p = QString::fromLatin1(path)] { return new ArgumentPage(p); }});
    return routes;
}

struct Shell : testsupport::RouterShell {
    Shell()
        : RouterShell(testRoutes(), {800, 600})
    {
        // Route arguments are delivered after a page's first frame, so the window has to be on
        // screen for the delivery checks.
        window.show();
    }

    // The unchecked cast holds because testRoutes() builds nothing but ArgumentPage.
    ArgumentPage* top() const { return static_cast<ArgumentPage*>(router.currentPage()); }
    bool frameShown() const { return root->currentWidget() == frame; }
};

} // namespace

class RouterTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fullWindowStartHasNoFrame()
    {
        Shell shell;
        shell.router.replaceAll(QStringLiteral("/splash"));
        QCOMPARE(shell.router.currentPath(), QStringLiteral("/splash"));
        QVERIFY(!shell.frameShown());
        QVERIFY(!shell.router.canPop());
    }

    void pushKeepsFrameAndBackRestoresPage()
    {
        Shell shell;
        shell.router.replaceAll(QStringLiteral("/home"));
        QWidget* home = shell.router.currentPage();
        // Marks this very instance. A page built anew on the way back would lack the property and
        // read as 0.
        home->setProperty("scrolled", 42);

        // The push happens within the call, before the task first suspends, so the checks below
        // need no event loop turn. The task itself would end only when the page closes.
        auto task = nextRoute(QStringLiteral("/movie-details"), 7);
        QVERIFY(shell.frameShown());
        QCOMPARE(shell.router.history(), (QList<QString>{QStringLiteral("/home"), QStringLiteral("/movie-details")}));
        // The argument arrives after the first frame, not during construction.
        QCOMPARE(shell.top()->deliveries, 0);
        QTRY_COMPARE(shell.top()->deliveries, 1);
        QCOMPARE(shell.top()->received.toInt(), 7);

        backRoute();
        QCOMPARE(shell.router.currentPage(), home);
        QCOMPARE(home->property("scrolled").toInt(), 42);
        QVERIFY(shell.frameShown());
        QVERIFY(shell.frameStack->currentWidget() == home);
    }

    void fullWindowPageCoversFrameAndReturns()
    {
        Shell shell;
        shell.router.replaceAll(QStringLiteral("/home"));
        auto task = nextRoute(QStringLiteral("/post-player"), QVariantList{1, 2});
        QVERIFY(!shell.frameShown());
        // A full-window page sits directly in the root stack, in place of the frame, so going back
        // only has to bring the frame forward again.
        QCOMPARE(shell.root->currentWidget(), shell.router.currentPage());
        backRoute();
        QVERIFY(shell.frameShown());
        QCOMPARE(shell.router.currentPath(), QStringLiteral("/home"));
    }

    void clearingLeavesNothingAndDropsArgument()
    {
        Shell shell;
        shell.router.replaceAll(QStringLiteral("/home"));
        auto pushed = nextRoute(QStringLiteral("/movie-details"), 5);
        bool cleared = false;
        QVariant ignored;
        // With clear set there is no earlier page to return a value to, so the wait ends at once.
        // The argument 99 is dropped: the new page still gets its one delivery, but with an
        // invalid value.
        auto clear = awaitRoute(QStringLiteral("/movies"), 99, true, &ignored, &cleared);
        QVERIFY(cleared); // completes at once
        QCOMPARE(shell.router.history(), QList<QString>{QStringLiteral("/movies")});
        QVERIFY(!shell.router.canPop());
        QTRY_COMPARE(shell.top()->deliveries, 1);
        QVERIFY(!shell.top()->received.isValid());

        backRoute(); // nothing to go back to
        QCOMPARE(shell.router.currentPath(), QStringLiteral("/movies"));
    }

    void closeValueReachesWaitingCaller_data()
    {
        QTest::addColumn<bool>("withValue");
        QTest::newRow("closed with a value") << true;
        QTest::newRow("closed by backRoute") << false;
    }

    void closeValueReachesWaitingCaller()
    {
        QFETCH(bool, withValue);
        Shell shell;
        shell.router.replaceAll(QStringLiteral("/movie-details"));
        bool done = false;
        // Starts with a value no close produces, so the backRoute() case shows that an invalid
        // QVariant was really written over it.
        QVariant result = QStringLiteral("unset");
        auto waiter = awaitRoute(QStringLiteral("/buy-plan"), {}, false, &result, &done);
        QCOMPARE(shell.router.currentPath(), QStringLiteral("/buy-plan"));
        QVERIFY(!done);
        if (withValue)
            backRouteWithValue(QStringLiteral("paid"));
        else
            backRoute();
        // The page is closed by now, but the caller may be resumed only in a later event loop
        // turn, so the flag is polled.
        QTRY_VERIFY(done);
        QCOMPARE(result, withValue ? QVariant(QStringLiteral("paid")) : QVariant());
        QCOMPARE(shell.router.currentPath(), QStringLiteral("/movie-details"));
    }

    void waiterOfAClearedPageIsReleased()
    {
        Shell shell;
        shell.router.replaceAll(QStringLiteral("/home"));
        bool done = false;
        QVariant result;
        auto waiter = awaitRoute(QStringLiteral("/buy-plan"), {}, false, &result, &done);
        // This removes the awaited page without closing it by a back call. The waiter has to be
        // released all the same, or its coroutine would stay suspended for good.
        shell.router.replaceAll(QStringLiteral("/home"));
        QTRY_VERIFY(done);
    }

    // When the window goes, every waiter ends at once, with no value, and no page is left:
    // the one still open and the one closed just before, whose close had not been handed on.
    void teardownEndsEveryWaiter()
    {
        // The flags, results and tasks are declared outside the block because the coroutines write
        // through these pointers while the shell is being destroyed.
        bool openDone = false;
        bool closedDone = false;
        QVariant openResult = QStringLiteral("unset");
        QVariant closedResult = QStringLiteral("unset");
        QPointer<QWidget> openPage;
        QCoro::Task<> openWaiter;
        QCoro::Task<> closedWaiter;
        {
            Shell shell;
            shell.router.replaceAll(QStringLiteral("/home"));
            closedWaiter = awaitRoute(QStringLiteral("/movies"), {}, false, &closedResult, &closedDone);
            // No event loop turn follows before the block ends, so this close is still pending at
            // teardown and "late" is replaced by an invalid value.
            backRouteWithValue(QStringLiteral("late"));
            openWaiter = awaitRoute(QStringLiteral("/buy-plan"), {}, false, &openResult, &openDone);
            openPage = shell.router.currentPage();
            QVERIFY(!openDone && !closedDone);
        }
        // Checked without polling: the waiters have to finish inside the shell's destruction, not
        // in a later turn.
        QVERIFY(openDone);
        QCOMPARE(openResult, QVariant());
        QVERIFY(closedDone);
        QCOMPARE(closedResult, QVariant());
        // QPointer turns null when its widget is deleted, so this shows that the open page went
        // with the shell.
        QVERIFY(!openPage);
        QVERIFY(!AppRouter::instance());
    }

    void unknownPathChangesNothing()
    {
        Shell shell;
        shell.router.replaceAll(QStringLiteral("/home"));
        // An unknown path is ignored without an exception, and the history keeps its single entry.
        auto task = nextRoute(QStringLiteral("/nowhere"), 1);
        QCOMPARE(shell.router.history(), QList<QString>{QStringLiteral("/home")});
    }
};

QTEST_MAIN(RouterTest)
#include "router_test.moc"
