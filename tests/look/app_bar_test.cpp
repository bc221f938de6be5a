#include "core/widgets/app_bar.h"

#include <QAbstractButton>
#include <QTest>

class AppBarTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void backButtonCallsOnTapBack()
    {
        int backs = 0;
        QWidget page;
        page.setLayoutDirection(Qt::RightToLeft);
        page.resize(600, 400);
        AppBar* bar = appBar(QStringLiteral("تغییر رمز"), AppColors::black12, [&] { ++backs; }, true, &page);
        bar->resize(600, bar->height());
        page.show();
        QCOMPARE(bar->height(), 60);
        // At the left end, 10 from the edge, whatever the reading direction.
        QCOMPARE(bar->backButton()->x(), 10);
        QTest::mouseClick(bar->backButton(), Qt::LeftButton);
        QCOMPARE(backs, 1);
    }

    void borderOnlyWhenAsked()
    {
        for (const bool showBorder : {true, false}) {
            std::unique_ptr<AppBar> bar(appBar(QString(), AppColors::black12, [] {}, showBorder));
            bar->resize(300, 60);
            const QColor bottom = bar->grab().toImage().pixelColor(150, 59);
            QCOMPARE(bottom != AppColors::black12, showBorder);
        }
    }
};

QTEST_MAIN(AppBarTest)
#include "app_bar_test.moc"
