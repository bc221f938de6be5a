// The application root as a viewer meets it: the splash first, full window; the title bar
// following its state holder; the side menu's taps; the window's first size.
#include "config/di/di.h"
#include "config/di/locator.h"
#include "config/router/app_router.h"
#include "config/router/router.h"
#include "core/provider/page_provider.h"
#include "core/provider/tool_bar_provider.h"
#include "core/storage/app_data.h"
#include "core/utils/window_manager_helper.h"
#include "ui/my_app.h"
#include "ui/widget_window_handle.h"
#include "widgets/desktop_custom_title_bar.h"
#include "widgets/side_menu_widget.h"

#include <QAbstractButton>
#include <QCoroTask>
#include <QLabel>
#include <QStackedWidget>
#include <QTest>

using namespace tavora::app;
using namespace tavora::di;
using namespace tavora::routing;
using namespace tavora::shell;
using namespace tavora::storage;
using namespace tavora::widgets;

// The registry is filled once and outlives the windows, while init() builds a new MyApp for each
// test function. Provider state therefore carries over from test to test unless it is put back, as
// init() does for the current page.
class AppShellTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<MyApp> app;
    // Searched anew on each call, so it follows the window init() just built. The tests use the
    // result without a null check, so call it only while app exists.
    SideMenuWidget* menu() const { return app->findChild<SideMenuWidget*>(); }
    PageProvider& pages() const { return locator().get<PageProvider>(); }

private Q_SLOTS:
    // Done once for the run and not in init(), because filling the same registry a second time
    // throws std::logic_error.
    void initTestCase() { setupLocator(); }

    void init()
    {
        // Reset before the window is built, since an earlier test may have left movies or profile
        // selected in the shared provider and the new window has to start from home.
        pages().currentPage = PageNameEnum::home;
        app = std::make_unique<MyApp>();
        app->resize(1050, 634);
        app->show();
        QVERIFY(QTest::qWaitForWindowExposed(app.get()));
    }

    // Qt Test calls this after a failed check too, so the old window is gone before init() builds
    // the next one.
    void cleanup() { app.reset(); }

    void startsOnSplashWithoutFrame()
    {
        QCOMPARE(currentRoute(), QStringLiteral("/splash"));
        QVERIFY(app->router().currentIsFullWindow());
        // The menu is found but hidden: the splash is a full-window page, and only the title bar
        // stays above it.
        QVERIFY(!menu()->isVisible());
        QVERIFY(app->titleBar()->isVisible());
        QCOMPARE(app->titleBar()->height(), DesktopCustomTitleBar::barHeight);
        // No settings were loaded: the splash says so instead of spinning.
        auto* message = app->findChild<QLabel*>(QStringLiteral("splashSettingsError"));
        QVERIFY(message && message->isVisible());
        QVERIFY(!message->text().isEmpty());
        // The logo is drawn once the first frame is up, in the square kept for it.
        auto* logo = app->findChild<QLabel*>(QStringLiteral("splashLogo"));
        QVERIFY(logo);
        QCOMPARE(logo->size(), QSize(250, 250));
        QTRY_VERIFY(!logo->pixmap().isNull());
        // Compared in device-independent units, so the check holds on scaled screens: at a ratio
        // of 2, a 500 × 500 pixel image still measures 250 × 250.
        QCOMPARE(logo->pixmap().deviceIndependentSize(), QSizeF(250, 250));
    }

    void titleBarFollowsItsHolder()
    {
        auto& toolBar = locator().get<ToolBarProvider>();
        toolBar.setIsShow(false);
        QVERIFY(!app->titleBar()->isVisible()); // at once, no event loop turn needed
        nextRoute(QStringLiteral("/home"), {}, true);
        QVERIFY(menu()->isVisible()); // the side menu stays without the bar
        // This also puts the shared provider back to shown, the state the next test's window
        // starts from.
        toolBar.setIsShow(true);
        QVERIFY(app->titleBar()->isVisible());
    }

    // The menu's items come before the page on Tab.
    void menuItemsComeBeforeThePageOnTab()
    {
        nextRoute(QStringLiteral("/home"), {}, true);
        QVERIFY(menu()->isVisible());
        QList<QWidget*> chain;
        // The focus chain is a ring that also holds widgets Tab would skip, so the walk starts
        // after the window and ends on coming round to it again.
        for (QWidget* widget = app->nextInFocusChain(); widget != app.get(); widget = widget->nextInFocusChain())
            chain << widget;
        qsizetype lastItem = -1;
        qsizetype firstOfPage = -1;
        for (qsizetype i = 0; i < chain.size(); ++i) {
            // Keeps the last menu item but only the first page widget. If those two are in order,
            // so are all the others: items at 3 to 8 and a page starting at 9 compare as 8 < 9.
            if (qobject_cast<NavigationItem*>(chain[i]))
                lastItem = i;
            else if (firstOfPage < 0 && menu()->pageStack()->isAncestorOf(chain[i]))
                firstOfPage = i;
        }
        // An index of -1 means nothing was found. Without these two checks a missing menu would
        // pass, as -1 is less than any page index.
        QVERIFY(lastItem >= 0);
        QVERIFY(firstOfPage >= 0);
        QVERIFY2(lastItem < firstOfPage, qPrintable(QStringLiteral("item %1, page %2").arg(lastItem).arg(firstOfPage)));
    }

    void menuTapsReplaceHistoryAndIgnoreCurrentItem()
    {
        nextRoute(QStringLiteral("/home"), {}, true);
        auto pushed = nextRoute(QStringLiteral("/movie-details"), 12);
        QCOMPARE(app->router().depth(), 2);

        // The provider still says home although the details page is on top, so the tap counts as
        // one on the current item and the pushed page stays.
        menu()->tap(PageNameEnum::home); // current item: nothing happens
        QCOMPARE(currentRoute(), QStringLiteral("/movie-details"));

        menu()->tap(PageNameEnum::movies);
        QCOMPARE(currentRoute(), QStringLiteral("/movies"));
        QVERIFY(!app->router().canPop());
        QVERIFY(pages().currentPage == PageNameEnum::movies);
        QVERIFY(menu()->item(PageNameEnum::movies)->isCurrent());
        // The selection is checked at once above, but the opacities get time to reach their end
        // values, so they are polled.
        QTRY_COMPARE(menu()->item(PageNameEnum::movies)->labelOpacity(), 1.0);
        QTRY_COMPARE(menu()->item(PageNameEnum::home)->labelOpacity(), 0.0);
    }

    void profileWithoutTokenOpensSignIn()
    {
        // An empty token is the signed-out state. The save is waited for, so that the tap below
        // cannot find an older token.
        QCoro::waitFor(AppData::saveAccessToken(QString()));
        nextRoute(QStringLiteral("/home"), {}, true);
        menu()->tap(PageNameEnum::profile);
        QTRY_COMPARE(currentRoute(), QStringLiteral("/register"));
        // The selected item is profile even though the route is /register. That is why the second
        // tap counts as one on the current item and adds no history.
        QVERIFY(pages().currentPage == PageNameEnum::profile);
        menu()->tap(PageNameEnum::profile); // again: nothing
        QCOMPARE(app->router().depth(), 1);
        QCOMPARE(currentRoute(), QStringLiteral("/register"));
    }

    void fullScreenTwiceRestoresSize()
    {
        const QSize before = app->size();
        auto* bar = app->findChild<DesktopCustomTitleBar*>();
        bar->fullScreenButton()->click();
        QVERIFY(bar->isFullScreen());
        // The bar's own flag flips with the click, but the window system may take a while to
        // change the window, so the window's state and size are polled.
        QTRY_VERIFY(app->isFullScreen());
        bar->fullScreenButton()->click();
        QVERIFY(!bar->isFullScreen());
        QTRY_VERIFY(!app->isFullScreen());
        QTRY_COMPARE(app->size(), before);
    }

    void windowTakesItsFirstSizeAndCannotShrink()
    {
        // Hidden first, so that being visible after init() shows that the helper brought the
        // window up.
        app->hide();
        // Declared before the helper that is given its address, so it is destroyed after it.
        WidgetWindowHandle handle(app.get());
        WindowManagerHelper helper;
        helper.attach(&handle);
        QCoro::waitFor(helper.init());
        QVERIFY(app->isVisible());
        QCOMPARE(app->size(), QSize(1050, 634)); // 1049.6 × 633.6, whole pixels
        QCOMPARE(app->minimumSize(), QSize(1050, 634));
        QVERIFY(app->windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(app->windowTitle(), QStringLiteral("Tavora"));
        // Qt holds a resize to the minimum size, so asking for 800 × 500 leaves 1050 × 634.
        app->resize(800, 500);
        QCOMPARE(app->size(), QSize(1050, 634));
    }
};

QTEST_MAIN(AppShellTest)
#include "app_shell_test.moc"
