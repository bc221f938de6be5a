// Application links end to end on the desktop: this program is the running client (the
// single-instance socket, signed in, the plans page open); the link handler is installed with
// scripts/install-desktop.sh into private XDG folders, with the build's `tavora` on PATH. Then
// `xdg-open tavora://payment?...` starts the real binary, which hands the link over and ends:
// an error result changes nothing, a successful one closes the plans page with the green
// message and fetches the user again. A peer writing junk into the socket disturbs nothing.
#include "config/router/router.h"
#include "core/style/app_styles.h"
#include "core/utils/app_links.h"
#include "core/utils/single_instance.h"
#include "core/utils/snack_bar_queue.h"
#include "features/authentication/repositories/auth_repository.h"
#include "features/profile/presentation/page/buy_plan_page.h"
#include "features/profile/repositories/plan_repository.h"
#include "features/profile/repositories/profile_repository.h"
#include "services/service_fixture.h"
#include "support/host_fixture.h"
#include "support/router_shell.h"
#include "support/test_paths.h"
#include "widgets/snack_bar.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace tavora::app;
using namespace tavora::auth;
using namespace tavora::di;
using namespace tavora::net;
using namespace tavora::profile;
using namespace tavora::routing;
using namespace tavora::storage;
using namespace tavora::style;
using namespace tavora::widgets;

using namespace servicetest;
using testsupport::RouterShell;

namespace {
// Path looked up in the service's request log to tell whether the user was fetched again: no entry
// after a failed payment, exactly one after a successful one.
const QString kGetInfo = QStringLiteral("/wp-json/api/v1/get-info");
}

// The tests share one client and run in the order declared. The first three need the plans page
// open and leave it so; successfulPaymentClosesThePlans() closes it and must stay last. A new test
// that needs the page belongs before it.
class AppLinksE2ETest : public QObject {
    Q_OBJECT
    DevService m_service{DevService::Config{.decoy = false}};
    // Holds the private desktop folders and, through XDG_RUNTIME_DIR, the socket. The folder is
    // deleted together with the test object.
    QTemporaryDir m_xdg;
    std::unique_ptr<SingleInstance> m_instance;
    std::unique_ptr<RouterShell> m_shell;
    QString m_tavora;

    // Runs `program` to its end while this program keeps serving its socket.
    struct Run {
        // The defaults describe a failure. run() returns a default Run when the program does not
        // start or has to be killed, so checks for exit code 0 or NormalExit fail without a
        // separate flag.
        int exitCode = -1;
        QProcess::ExitStatus status = QProcess::CrashExit;
        qint64 ms = 0;
        QByteArray errors;
    };
    // Start-up may take 5 seconds and the run another 20. Standard error is kept apart from
    // standard output so that it can serve as the failure message.
    Run run(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::SeparateChannels);
        QElapsedTimer clock;
        clock.start();
        process.start(program, arguments);
        if (!process.waitForStarted(5000))
            return {};
        // The launched client must reach this program's socket: serve it while waiting.
        const QDeadlineTimer deadline(20000);
        // qWait() runs the event loop, which both answers the socket and updates the process
        // state. A blocking waitForFinished() would leave the launched client without an answer
        // from this program.
        while (process.state() != QProcess::NotRunning && !deadline.hasExpired())
            QTest::qWait(10);
        // Past the deadline the process is killed and given a moment to end, so that the QProcess
        // is not destroyed while its program is still running.
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(2000);
            return {};
        }
        return {process.exitCode(), process.exitStatus(), clock.elapsed(), process.readAllStandardError()};
    }

    // Null when the current page is of another type, so tests that dereference it rely on the
    // plans page still being on top.
    BuyPlanPage* plansPage() const { return qobject_cast<BuyPlanPage*>(m_shell->router.currentPage()); }

private Q_SLOTS:
    void initTestCase()
    {
        // Skipping here skips the test functions as well, but cleanupTestCase() still runs and has
        // to cope with members that were never created.
        if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            QSKIP("needs a display (the suite runs under xvfb-run)");
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty(),
                 "xdg-open (xdg-utils) is missing");
        m_tavora = testsupport::buildDir() + QStringLiteral("/src/tavora");
        QVERIFY2(QFileInfo(m_tavora).isExecutable(), qPrintable(QString(m_tavora + QStringLiteral(" is not built"))));

        // Private desktop folders, inherited by the installer, xdg-open and the launched client.
        QVERIFY(m_xdg.isValid());
        // Each folder is named after its variable in lower case: XDG_DATA_HOME becomes
        // xdg_data_home, the path where the desktop entry is looked for below. The variables must
        // be set before the first run(), because child processes inherit the environment as it is
        // when they start.
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"}) {
            const QString dir = m_xdg.filePath(QString::fromLatin1(name).toLower());
            QVERIFY(QDir().mkpath(dir));
            QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            qputenv(name, QFile::encodeName(dir));
        }
        // The build folder goes in front, so the bare name "tavora" in the desktop entry finds
        // this build ahead of an installed one.
        qputenv("PATH", QByteArray(QFile::encodeName(QFileInfo(m_tavora).absolutePath()) + ':' + qgetenv("PATH")));

        const Run install = run(QStringLiteral("bash"),
                                {testsupport::sourceDir() + QStringLiteral("/scripts/install-desktop.sh")});
        QVERIFY2(install.exitCode == 0, install.errors.constData());
        QFile entry(m_xdg.filePath(QStringLiteral("xdg_data_home/applications/tavora.desktop")));
        QVERIFY(entry.open(QIODevice::ReadOnly));
        // The line breaks on both sides make this match the whole line, so extra arguments would
        // fail. "%u" is the desktop entry field that receives the link as a single argument.
        QVERIFY(entry.readAll().contains("\nExec=tavora %u\n"));

        // The running client: its socket, signed in, the plans page open over the home page.
        m_instance = std::make_unique<SingleInstance>();
        // Confirms that the socket lies in the private folder, which requires the instance to be
        // created after the variables are set. Otherwise the test could meet a client the user is
        // really running.
        QVERIFY(m_instance->serverName().startsWith(m_xdg.path()));
        // Nobody else can be listening in the fresh folder, so the hand-over must fail and leave
        // this program as the running client.
        QVERIFY(!m_instance->handOver({}));
        connect(m_instance.get(), &SingleInstance::linkReceived, &AppLinks::instance(), &AppLinks::offer);

        QVERIFY2(m_service.start(), qPrintable(m_service.errorString()));
        registerAppFonts();
        setupLocator();
        setUnauthorizedHandler([] {});
        AppData::resetForTests();
        testsupport::selectHost(testsupport::hostCandidate(m_service.host(), QStringLiteral("client-1")));
        QVERIFY(wait(locator().get<AuthRepository>().login(QStringLiteral("demo"), QStringLiteral("demo1234"))));
        // Home is an empty widget because only its route matters: it lies under the plans page and
        // is where a successful payment must lead back to.
        m_shell = std::make_unique<RouterShell>(
            QList<RouteDefinition>{
                {QStringLiteral("/home"), false, [] { return new QWidget; }},
                {QStringLiteral("/buy-plan"), false,
                 [] { return new BuyPlanPage(locator().get<PlanRepository>(), locator().get<ProfileRepository>()); }}},
            QSize(1300, 850));
        m_shell->window.show();
        m_shell->router.replaceAll(QStringLiteral("/home"));
        nextRoute(QStringLiteral("/buy-plan"));
        QVERIFY(plansPage());
        // The plans arrive asynchronously, and selectPlan(0) needs at least one. The selection
        // made next is what failedPaymentChangesNothing() later expects to find untouched.
        QTRY_VERIFY_WITH_TIMEOUT(!plansPage()->loading && !plansPage()->plans.isEmpty(), 10000);
        plansPage()->selectPlan(0);
    }

    // Forgets the requests made while signing in and opening the page, so each test counts just
    // the ones it causes.
    void init()
    {
        m_service.clearRequests();
        snackBarQueue().clear();
    }

    void cleanupTestCase()
    {
        m_shell.reset();
        m_instance.reset();
        // The locator is not set up if initTestCase() skipped or failed early, hence the test
        // before using it. Saving an empty token keeps this sign-in from outlasting the run.
        if (locator().isRegistered<AuthRepository>())
            wait(AppData::saveAccessToken(QString()));
    }

    void failedPaymentChangesNothing()
    {
        QSignalSpy links(m_instance.get(), &SingleInstance::linkReceived);
        // The link is passed as one argument without a shell, so its "&" needs no quoting. run()
        // serves the socket until xdg-open has ended, and the link must have arrived by then, as
        // it is counted without further waiting.
        const Run open = run(QStringLiteral("xdg-open"), {QStringLiteral("tavora://payment?status=error&order=41")});
        QVERIFY2(open.exitCode == 0 && open.status == QProcess::NormalExit, open.errors.constData());
        QCOMPARE(links.size(), 1);
        QCOMPARE(links.first().first().toString(), QStringLiteral("tavora://payment?status=error&order=41"));
        QCOMPARE(currentRoute(), QStringLiteral("/buy-plan"));
        QVERIFY(plansPage()->selectedPlan);
        QVERIFY(!snackBarQueue().isShowing());
        QVERIFY(received(m_service, kGetInfo).isEmpty());
    }

    void secondLaunchHandsOverAndEnds()
    {
        QSignalSpy links(m_instance.get(), &SingleInstance::linkReceived);
        QSignalSpy raise(m_instance.get(), &SingleInstance::raiseRequested);
        // Starts the binary directly, so the time limit applies to the client alone and not to
        // xdg-open.
        const Run withLink = run(m_tavora, {QStringLiteral("tavora://payment?status=error&order=42")});
        QCOMPARE(withLink.status, QProcess::NormalExit);
        QCOMPARE(withLink.exitCode, 0);
        QVERIFY2(withLink.ms < 2000, qPrintable(QStringLiteral("took %1 ms").arg(withLink.ms)));
        QCOMPARE(links.size(), 1);
        QVERIFY(raise.isEmpty());

        // Without a link it asks the running window to come forward.
        const Run bare = run(m_tavora, {});
        QCOMPARE(bare.exitCode, 0);
        QVERIFY2(bare.ms < 2000, qPrintable(QStringLiteral("took %1 ms").arg(bare.ms)));
        // The same spy covers both launches: it was empty after the one with a link, so this
        // single signal belongs to the bare launch.
        QCOMPARE(raise.size(), 1);
        QCOMPARE(currentRoute(), QStringLiteral("/buy-plan"));
    }

    void junkPeerDisturbsNothing()
    {
        QSignalSpy dropped(m_instance.get(), &SingleInstance::connectionDropped);
        QLocalSocket peer;
        peer.connectToServer(m_instance->serverName());
        QVERIFY(peer.waitForConnected(2000));
        // Sends 1 << 20 = 1048576 bytes without a valid message. Both ends live in this process,
        // so the data moves only while the following check runs the event loop; the server is
        // expected to cut the connection itself.
        peer.write(QByteArray(1 << 20, 'J'));
        QTRY_COMPARE_WITH_TIMEOUT(peer.state(), QLocalSocket::UnconnectedState, 5000);
        QCOMPARE(dropped.size(), 1);
        QCOMPARE(currentRoute(), QStringLiteral("/buy-plan"));
        QVERIFY(m_instance->isListening());
    }

    void successfulPaymentClosesThePlans()
    {
        // A QPointer turns null when the page is deleted, so the last check can tell a destroyed
        // page from one that was merely covered or hidden.
        QPointer<BuyPlanPage> page(plansPage());
        const Run open = run(QStringLiteral("xdg-open"), {QStringLiteral("tavora://payment?status=ok&order=43")});
        QVERIFY2(open.exitCode == 0, open.errors.constData());
        QTRY_COMPARE_WITH_TIMEOUT(currentRoute(), QStringLiteral("/home"), 5000);
        QVERIFY(snackBarQueue().isShowing());
        QCOMPARE(snackBarQueue().currentMessage(), QStringLiteral("خرید شما با موفقیت انجام شد."));
        QCOMPARE(snackBarQueue().currentColor(), AppColors::green1E);
        // The log was emptied in init(), so the count goes from 0 to 1. The request follows the
        // page change asynchronously and is therefore waited for.
        QTRY_COMPARE_WITH_TIMEOUT(received(m_service, kGetInfo).size(), 1, 10000);
        // Polled because the page may be deleted some time after the route has changed.
        QTRY_VERIFY(!page);
    }
};

QTEST_MAIN(AppLinksE2ETest)
#include "app_links_e2e_test.moc"
