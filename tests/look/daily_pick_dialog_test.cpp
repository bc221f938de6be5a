// The daily pick's dialogs in the client's shared dialog look: over the window of the card
// that opened it, a veil darkens the page, the card (rounded corners) stands in the window's
// centre, the red heading reads from the right, Escape closes it without going on, and "باشه"
// goes on.
#include "core/style/app_colors.h"
#include "core/style/app_styles.h"
#include "features/home/presentation/widgets/daily_post_dialog.h"
#include "widgets/button.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

using namespace tavora::home;
using namespace tavora::style;
using namespace tavora::widgets;

namespace {

// A bright page, like the poster cards the dialog opens over.
QWidget* brightPage()
{
    auto* page = new QWidget;
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, Qt::white);
    page->setPalette(palette);
    page->resize(1050, 634);
    return page;
}

AppButton* okButton(QWidget* dialog)
{
    for (AppButton* b : dialog->findChildren<AppButton*>()) {
        if (b->buttonText() == QStringLiteral("باشه"))
            return b;
    }
    return nullptr;
}

} // namespace

class DailyPickDialogTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { registerAppFonts(); }

    void looksLikeEveryDialog_data()
    {
        QTest::addColumn<QString>("heading");
        QTest::newRow("why watch") << QStringLiteral("چرا باید ببینمش؟");
        QTest::newRow("where to go") << QStringLiteral("توضیحات");
    }

    void looksLikeEveryDialog()
    {
        QFETCH(QString, heading);
        std::unique_ptr<QWidget> page(brightPage());
        auto* anchor = new QWidget(page.get()); // the card that opens it, somewhere on the page
        anchor->setGeometry(300, 400, 400, 200);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));

        QPointer<DailyPostDialog> dialog = showDailyPostDialog(anchor, heading, QStringLiteral("متن"));
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isVisible());
        QCOMPARE(dialog->parentWidget(), page.get());
        QCOMPARE(dialog->geometry(), page->rect());
        QTest::qWait(50);
        const QImage shot = page->grab().toImage();

        // The veil: black at 80 % leaves a fifth of the white page.
        const QColor veiled = shot.pixelColor(10, 10);
        QVERIFY2(qAbs(veiled.red() - 51) <= 3 && veiled.red() == veiled.blue(), qPrintable(veiled.name()));

        // The card in the window's centre, with rounded corners showing the veil.
        QWidget* card = dialog->card();
        const QRect box(card->mapTo(page.get(), QPoint(0, 0)), card->size());
        QVERIFY2(
            qAbs(box.center().x() - page->rect().center().x()) <= 1 &&
                qAbs(box.center().y() - page->rect().center().y()) <= 1,
            qPrintable(
                QStringLiteral("card at %1,%2 %3x%4").arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height())));
        QCOMPARE(shot.pixelColor(box.topLeft() + QPoint(1, 1)), veiled);
        QCOMPARE(shot.pixelColor(box.center().x(), box.top() + 4).name(), QColor(AppColors::black26).name());

        // The heading's text stands at the right of its red box.
        QLabel* head = dialog->headingLabel();
        QCOMPARE(head->text(), heading);
        const QRect headBox(head->mapTo(page.get(), QPoint(0, 0)), head->size());
        int left = headBox.right(), right = headBox.left();
        for (int y = headBox.top() + 8; y < headBox.bottom() - 8; ++y) {
            for (int x = headBox.left() + 12; x < headBox.right() - 12; ++x) {
                if (QColor(shot.pixel(x, y)).lightness() > 180) { // white letters on red
                    left = qMin(left, x);
                    right = qMax(right, x);
                }
            }
        }
        const QString where =
            QStringLiteral("text %1…%2 in %3…%4").arg(left).arg(right).arg(headBox.left()).arg(headBox.right());
        QVERIFY2(right > left, qPrintable(where));
        QVERIFY2(headBox.right() - right <= 24, qPrintable(where));
        QVERIFY2(left > headBox.center().x(), qPrintable(where));
    }

    void escapeCloses_okGoesOn()
    {
        std::unique_ptr<QWidget> page(brightPage());
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        int wentOn = 0;

        QPointer<DailyPostDialog> dialog = showDailyPostDialog(page.get(), QStringLiteral("توضیحات"), QString(),
                                                               [&] { ++wentOn; });
        QTRY_VERIFY(dialog && dialog->isVisible());
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : dialog.data(), Qt::Key_Escape);
        QTRY_VERIFY(!dialog);
        QCOMPARE(wentOn, 0);

        dialog = showDailyPostDialog(page.get(), QStringLiteral("چرا باید ببینمش؟"), QString(), [&] { ++wentOn; });
        QTRY_VERIFY(dialog && dialog->isVisible());
        QTest::mouseClick(okButton(dialog), Qt::LeftButton);
        QTRY_VERIFY(!dialog);
        QCOMPARE(wentOn, 1);
    }
};

QTEST_MAIN(DailyPickDialogTest)
#include "daily_pick_dialog_test.moc"
