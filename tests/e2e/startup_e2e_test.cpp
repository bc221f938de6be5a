// The whole start as a viewer sees it, against the stand-in service: the splash rejects the
// decoy host, keeps the genuine one and opens the home page in the side-menu frame; with a
// stored token that the service refuses, sign-in opens instead.
#include "config/di/di.h"
#include "config/di/locator.h"
#include "config/router/app_router.h"
#include "config/router/router.h"
#include "core/network/host_selection.h"
#include "core/network/unauthorized_hook.h"
#include "core/provider/page_provider.h"
#include "core/settings/app_settings.h"
#include "core/storage/app_data.h"
#include "core/style/app_styles.h"
#include "support/dev_service.h"
#include "support/host_fixture.h"
#include "ui/my_app.h"
#include "widgets/side_menu_widget.h"
#include "widgets/snack_bar.h"

#include <QCoroTask>
#include <QTest>

using namespace tavora::app;
using namespace tavora::di;
using namespace tavora::net;
using namespace tavora::routing;
using namespace tavora::settings;
using namespace tavora::shell;
using namespace tavora::storage;
using namespace tavora::style;
using namespace tavora::widgets;

using testsupport::DevService;

// Both cases share one service, one locator and one set of settings, made once in initTestCase;
// only the window is new for each case. State left in the locator or in the stored token would
// therefore carry over unless a case resets it.
class StartupE2ETest : public QObject {
    Q_OBJECT
private:
    DevService service{DevService::Config{.gatePass = QStringLiteral("e2e-gate")}};
    std::unique_ptr<MyApp> app;

    void startApp()
    {
        // The locator outlives each window, so the page is put back to home before MyApp is built.
        locator().get<PageProvider>().currentPage = PageNameEnum::home;
        app = std::make_unique<MyApp>();
        installSnackBarHost(app.get());
        app->resize(1050, 634);
        app->show();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(service.start(), qPrintable(service.errorString()));
        // Comes after start() because the candidates take their hosts from the service. The decoy
        // is listed ahead of the genuine host.
        setAppSettings(
            testsupport::serviceSettings(service,
                                         {testsupport::hostCandidate(service.decoyHost(), QStringLiteral("client-1")),
                                          testsupport::hostCandidate(service.host(), QStringLiteral("client-2"))},
                                         QStringLiteral("e2e-gate")));
        registerAppFonts();
        setupLocator();
        setUnauthorizedHandler([] { nextRoute(QStringLiteral("/register"), {}, true); });
    }

    void cleanup()
    {
        // Qt Test runs cleanup after a failed case too. The window goes first, so it is no longer
        // there when the faults are lifted.
        app.reset();
        service.clearFaults();
    }

    void fallsBackToGenuineHostAndOpensHome()
    {
        // waitFor runs the event loop until the save has finished, so the token is settled before
        // the splash exists.
        QCoro::waitFor(AppData::saveAccessToken(QString()));
        startApp();
        QCOMPARE(currentRoute(), QStringLiteral("/splash"));
        QTRY_COMPARE_WITH_TIMEOUT(currentRoute(), QStringLiteral("/home"), 20000);
        // Reaching home alone would not show which candidate was chosen.
        QCOMPARE(hostSelection().domain, service.host());
        auto* menu = app->findChild<SideMenuWidget*>();
        QVERIFY(menu->isVisible());
        QVERIFY(menu->item(PageNameEnum::home)->isCurrent());
        QVERIFY(app->titleBar()->isVisible());
        // The splash must not stay in the history beneath home.
        QVERIFY(!app->router().canPop());
    }

    void refusedTokenOpensSignInInstead()
    {
        // Set before the window opens, so that even the first request for the user gets the 401.
        QVERIFY(service.setFault(QStringLiteral("/wp-json/api/v1/get-info"), QStringLiteral("status:401")));
        QCoro::waitFor(AppData::saveAccessToken(QStringLiteral("expired-token")));
        startApp();
        QTRY_COMPARE_WITH_TIMEOUT(currentRoute(), QStringLiteral("/register"), 20000);
        // The check above ends as soon as the route matches, so a later move would go unseen
        // without this wait.
        QTest::qWait(3500); // the home page must not follow
        QCOMPARE(currentRoute(), QStringLiteral("/register"));
        QCoro::waitFor(AppData::saveAccessToken(QString()));
    }
};

QTEST_MAIN(StartupE2ETest)
#include "startup_e2e_test.moc"
