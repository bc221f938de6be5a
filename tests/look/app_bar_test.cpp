/*
 * Checks the app bar's height, back button and border on real widgets. A callback given to
 * appBar() runs when the button is clicked; with an empty one the click goes to the router set
 * through AppRouter::setInstance(), so that test builds a router with two routes of its own. The
 * border is judged from a rendered pixel.
 */
#include "config/router/app_router.h"
#include "widgets/app_bar.h"

#include <QAbstractButton>
#include <QStackedWidget>
#include <QTest>

using namespace tavora::routing;
using namespace tavora::style;
using namespace tavora::widgets;

class AppBarTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void backButtonCallsOnTapBack()
    {
        int backs = 0;
        QWidget page;
        page.setLayoutDirection(Qt::RightToLeft);
        page.resize(600, 400);
        AppBar* bar = appBar(
            QStringLiteral("تغییر رمز"), AppColors::black12, [&] { ++backs; }, true, &page);
        bar->resize(600, bar->height());
        page.show();
        QCOMPARE(bar->height(), 60);
        // At the left end, 10 from the edge, whatever the reading direction.
        QCOMPARE(bar->backButton()->x(), 10);
        QTest::mouseClick(bar->backButton(), Qt::LeftButton);
        QCOMPARE(backs, 1);
    }

    void withoutOnTapBackTheBarClosesTheCurrentPage()
    {
        QStackedWidget root;
        auto* frame = new QWidget;
        auto* frameStack = new QStackedWidget(frame);
        root.addWidget(frame);
        // The bar is made only when the router builds the details page, and a QPointer turns null
        // if that page is deleted.
        QPointer<AppBar> bar;
        const QList<RouteDefinition> routes{
            {QStringLiteral("/home"), false, [] { return new QWidget; }},
            {QStringLiteral("/details"), true,
             [&bar] {
                 auto* page = new QWidget;
                 bar = appBar(QStringLiteral("جزئیات"), AppColors::black12, {}, true, page);
                 return page;
             }},
        };
        AppRouter router(&root, frame, frameStack, routes);
        AppRouter::setInstance(&router);
        router.replaceAll(QStringLiteral("/home"));
        // Puts the details page above home, so there is a page to go back to; after the click a
        // depth of 1 shows that it was removed, not covered by a second home.
        router.push(QStringLiteral("/details"), {});
        root.resize(600, 400);
        root.show();
        QVERIFY(bar);
        QCOMPARE(router.currentPath(), QStringLiteral("/details"));

        QTest::mouseClick(bar->backButton(), Qt::LeftButton);
        QTRY_COMPARE(router.currentPath(), QStringLiteral("/home"));
        QCOMPARE(router.depth(), 1);
        // The router is a local, so the global instance must not outlive it.
        AppRouter::setInstance(nullptr);
    }

    void borderOnlyWhenAsked()
    {
        for (const bool showBorder : {true, false}) {
            std::unique_ptr<AppBar> bar(appBar(
                QString(), AppColors::black12, [] {}, showBorder));
            bar->resize(300, 60);
            // Row 59 is the last of the bar's 60, where the border would be drawn; without one it
            // shows the plain background.
            const QColor bottom = bar->grab().toImage().pixelColor(150, 59);
            QCOMPARE(bottom != AppColors::black12, showBorder);
        }
    }
};

QTEST_MAIN(AppBarTest)
#include "app_bar_test.moc"
