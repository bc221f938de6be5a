// The keyboard and desktop behaviour that every page shares: the focus ring, Enter on a
// focused button, mouse-drag scrolling of scroll areas and card rows, a card row driven by
// the arrow keys, the snackbar's alert to screen readers, the application font and the
// window placement kept between runs.
#include "core/style/app_colors.h"
#include "core/style/app_styles.h"
#include "core/utils/snack_bar_queue.h"
#include "features/home/presentation/widgets/card_row_view.h"
#include "features/home/presentation/widgets/post_details/title_page_widgets.h"
#include "ui/window_placement.h"
#include "widgets/button.h"
#include "widgets/keyboard/focus_ring.h"
#include "widgets/keyboard/keyboard_support.h"
#include "widgets/scroll_bars.h"
#include "widgets/snack_bar.h"

#include <QAccessible>
#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

using namespace tavora::home;
using namespace tavora::shell;
using namespace tavora::style;
using namespace tavora::widgets;

namespace {

// Both points are in the widget's own coordinates. The move events are built by hand so that each
// one reports the left button as held, which is what marks a drag rather than plain hovering.
void drag(QWidget* widget, QPoint from, QPoint to)
{
    QTest::mousePress(widget, Qt::LeftButton, {}, from);
    const int steps = 8;
    for (int i = 1; i <= steps; ++i) {
        // Multiplying before dividing keeps the path even and ends it exactly on the target: for
        // an offset of (0, -100), step 2 is 25 pixels up and step 8 is the full 100.
        const QPoint at = from + (to - from) * i / steps;
        // The global position is worked out again at each step because the widget may itself be
        // moved by the scrolling it causes. The same local point then lies elsewhere on the
        // screen.
        QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    }
    QTest::mouseRelease(widget, Qt::LeftButton, {}, to);
}

// A scroll area like a page's: a tall column of buttons, styled by the shared helper.
struct ScrollPage {
    // Must stay declared before the scroll area, whose initialiser takes its address. As the
    // parent it also deletes the area and everything inside it.
    QWidget window;
    QScrollArea* area = new QScrollArea(&window);
    QList<AppButton*> buttons;
    // Counts taps on all the buttons together. Their callbacks hold this object's address, so it
    // has to stay in place for as long as they exist.
    int taps = 0;

    ScrollPage()
    {
        window.resize(400, 300);
        area->setGeometry(window.rect());
        auto* column = new QWidget;
        auto* layout = new QVBoxLayout(column);
        // Twelve buttons of height 60 ask for 720 pixels before any spacing, while the window is
        // 300 high, so the page has a long way to scroll.
        for (int i = 0; i < 12; ++i) {
            buttons << button({.color = AppColors::black26,
                               .onTap = [this] { ++taps; },
                               .text = QStringLiteral("دکمه %1").arg(i),
                               .height = 60,
                               .width = 200});
            layout->addWidget(buttons.last());
        }
        // The area takes ownership of the column here, and with it the buttons. Being resizable,
        // the column also fills the width of the viewport.
        area->setWidget(column);
        area->setWidgetResizable(true);
        styleScrollBars(area);
    }
};

} // namespace

class KeyboardSupportTest : public QObject {
    Q_OBJECT
private:
    // Held by the test object so that the directory lasts through every test. It is deleted when
    // the object is destroyed.
    QTemporaryDir config;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(config.isValid());
        // Set before any window placement is read or written, so the files land in the temporary
        // directory and not in the user's own configuration. The placement test checks this path.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
        registerAppFonts();
        installKeyboardSupport();
    }

    void tabShowsTheYellowRingAndAClickHidesIt()
    {
        ScrollPage page;
        page.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page.window));
        // QApplication::focusWidget() reports a widget only in the active window, so the focus
        // checks below depend on this call.
        QApplication::setActiveWindow(&page.window);
        page.buttons[0]->setFocus(Qt::MouseFocusReason);
        FocusRing* ring = FocusRing::instance();
        QVERIFY(ring);
        QVERIFY(!ring->isShown()); // focus by the mouse shows no ring

        QTest::keyClick(page.buttons[0], Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), page.buttons[1]);
        QVERIFY(ring->isShown());
        QCOMPARE(ring->target(), page.buttons[1]);
        const QRect around = ring->overlay()->geometry();
        // A button's own geometry is relative to the scrolled column, so it is mapped to the
        // window before being compared with the overlay.
        const QRect button(page.buttons[1]->mapTo(&page.window, QPoint(0, 0)), page.buttons[1]->size());
        QVERIFY(around.contains(button));
        // The ring is drawn in the palette's yellow.
        const QImage shot = page.window.grab().toImage();
        // Samples the overlay's topmost pixel row at its horizontal middle, so the ring has to be
        // painted right up to its upper edge.
        const QColor edge = shot.pixelColor(around.center().x(), around.top());
        QCOMPARE(edge.rgb(), AppColors::yellow0A.rgb());

        // Tabbing to a button below the fold scrolls it into view and the ring follows.
        for (int i = 2; i < 8; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Six Tabs lead from button 1 to button 7. Seven buttons of height 60 lie above it, at
        // least 420 pixels, so it starts out below the 300-pixel window.
        QCOMPARE(QApplication::focusWidget(), page.buttons[7]);
        QVERIFY(page.area->verticalScrollBar()->value() > 0);
        // Polled, because the overlay may catch up with the scroll only once events have run.
        // Centres are compared since the ring is larger than the button it surrounds.
        QTRY_COMPARE(ring->overlay()->geometry().center(),
                     QRect(page.buttons[7]->mapTo(&page.window, QPoint(0, 0)), page.buttons[7]->size()).center());

        QTest::mousePress(page.buttons[7], Qt::LeftButton);
        QTest::mouseRelease(page.buttons[7], Qt::LeftButton);
        QVERIFY(!ring->isShown());
    }

    // Each row runs the test below once, with a new window and a counter at zero. The column names
    // must match the QFETCH names there.
    void enterAndSpacePressTheFocusedButton_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("iconTextButton");
        QTest::newRow("Enter, shared button") << int(Qt::Key_Return) << false;
        QTest::newRow("keypad Enter, shared button") << int(Qt::Key_Enter) << false;
        QTest::newRow("Space, shared button") << int(Qt::Key_Space) << false;
        QTest::newRow("Enter, icon and text button") << int(Qt::Key_Return) << true;
        QTest::newRow("Space, icon and text button") << int(Qt::Key_Space) << true;
    }

    void enterAndSpacePressTheFocusedButton()
    {
        QFETCH(int, key);
        QFETCH(bool, iconTextButton);
        QWidget window;
        int taps = 0;
        // The two branches yield different button classes, so one is cast to the shared base to
        // give the conditional a common type. The window owns whichever button is made.
        QAbstractButton* target = iconTextButton
                                      ? static_cast<QAbstractButton*>(new IconTextButton(
                                            QStringLiteral("assets/images/svg/play.svg"), QStringLiteral("پخش"),
                                            AppColors::white, [&] { ++taps; }, &window))
                                      : button({.color = AppColors::black26,
                                                .onTap = [&] { ++taps; },
                                                .text = QStringLiteral("ثبت"),
                                                .height = 40,
                                                .width = 100},
                                               &window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QApplication::setActiveWindow(&window);
        target->setFocus(Qt::TabFocusReason);
        // A real keypad Enter arrives with the keypad modifier, so that row sends it too. The
        // count must then be exactly one, which also catches a key handled on both press and
        // release.
        QTest::keyClick(target, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QCOMPARE(taps, 1);
    }

    void aDragScrollsAPageWithoutPressingTheButtonUnderIt()
    {
        ScrollPage page;
        page.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page.window));
        QScrollBar* bar = page.area->verticalScrollBar();
        // The range has to exceed the 100 pixels dragged below, so that the end of the page does
        // not cut the scroll short.
        QVERIFY(bar->maximum() > 100);
        AppButton* under = page.buttons[2];
        const QPoint from = under->rect().center();
        // Dragging up pulls the content up, so the bar's value grows. The release still lands on a
        // button that was pressed, yet it must neither tap it nor leave it down.
        drag(under, from, from - QPoint(0, 100));
        const int scrolled = bar->value();
        QVERIFY(scrolled > 0);
        QCOMPARE(page.taps, 0);
        QVERIFY(!under->isDown());
        // A click without a drag still presses it, and the page stays put.
        QTest::mouseClick(page.buttons[3], Qt::LeftButton);
        QCOMPARE(page.taps, 1);
        QCOMPARE(bar->value(), scrolled);
        // Dragging down brings the top back.
        drag(page.buttons[3], page.buttons[3]->rect().center(), page.buttons[3]->rect().center() + QPoint(0, 600));
        // The 600-pixel pull is much longer than the first drag, so the bar has to stop at its
        // minimum.
        QCOMPARE(bar->value(), 0);
    }

    void aCardRowDragsTapsAndFollowsTheArrowKeys()
    {
        QList<int> tapped;
        // Builds a row of 20 items, numbered 0 to 19, with one callback to paint a cell and one
        // for taps. The layout later hands it to the window, which is destroyed before the list
        // that the tap callback fills.
        auto* row = new CardRowView(
            20,
            [](QPainter& p, const QRect& cell, int, CardPictures&) {
                p.fillRect(cell.adjusted(4, 4, -4, -4), Qt::gray);
            },
            [&](int index, const QRect&, const QPoint&) { tapped << index; });
        row->setItemNames([](int index) { return QStringLiteral("فیلم %1، سال 1400").arg(index); });
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(row);
        window.resize(500, 140);
        row->setRowHeight(100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QApplication::setActiveWindow(&window);

        // A sideways drag scrolls the row (right to left: dragging right shows later items).
        QScrollBar* bar = row->horizontalScrollBar();
        // Read rather than taken to be zero, as a right-to-left row need not start at the low end
        // of its bar. The check below asks only for a change.
        const int start = bar->value();
        const QPoint mid = row->viewport()->rect().center();
        drag(row->viewport(), mid, mid + QPoint(150, 0));
        QVERIFY(bar->value() != start);
        QVERIFY(tapped.isEmpty());

        // Tab reaches the row; its first item is current; the arrows move in reading order.
        row->setFocus(Qt::TabFocusReason);
        QCOMPARE(row->currentIndex().row(), 0);
        QTest::keyClick(row, Qt::Key_Left); // right to left: Left goes on to the next poster
        QCOMPARE(row->currentIndex().row(), 1);
        QTest::keyClick(row, Qt::Key_Left);
        QTest::keyClick(row, Qt::Key_Right);
        // Left went from 1 to 2 and Right came back to 1. Enter then has to report index 1 through
        // the same callback that serves mouse taps.
        QCOMPARE(row->currentIndex().row(), 1);
        QTest::keyClick(row, Qt::Key_Return);
        QCOMPARE(tapped, QList<int>{1});
        QTest::keyClick(row, Qt::Key_End);
        QCOMPARE(row->currentIndex().row(), 19);
        // Intersection is enough: the last poster may be partly cut off, but it must have been
        // scrolled into view.
        QVERIFY(row->viewport()->rect().intersects(row->visualRect(row->currentIndex())));

        // A screen reader reads each poster by its title and year.
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(row);
        QVERIFY(list);
        bool found = false;
        for (int i = 0; i < list->childCount(); ++i) {
            // The item is searched for by name, so its position among the accessible children does
            // not matter. A null child is skipped before its text is read.
            if (QAccessibleInterface* item = list->child(i);
                item && item->text(QAccessible::Name) == QStringLiteral("فیلم 19، سال 1400"))
                found = true;
        }
        QVERIFY(found);
    }

    void theSnackbarIsAnnouncedToScreenReaders()
    {
        // Alerts reach the handler only while the platform's accessibility is on; the bar's
        // name is its message either way.
        static QList<std::pair<QObject*, QString>> alerts;
        // The update handler is a plain function pointer and cannot capture, hence the static
        // list. It outlives a single run and so is emptied first.
        alerts.clear();
        QAccessible::installUpdateHandler([](QAccessibleEvent* event) {
            if (event->type() == QAccessible::Alert)
                alerts.append({event->object(), event->accessibleInterface()->text(QAccessible::Name)});
        });
        QWidget root;
        root.resize(400, 300);
        SnackBarHost* host = installSnackBarHost(&root);
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        // The queue is reached through a global function, so it is emptied before the message is
        // shown and again at the end. Nothing left over can then stand in front of this message or
        // reach later code.
        snackBarQueue().clear();
        const QString message = QStringLiteral("به لیست دانلود ها اضافه شد.");
        showSnackBar(message, AppColors::green1E);
        // The handler is removed before the checks, so the accessibility queries that follow
        // cannot add to the list.
        QAccessible::installUpdateHandler(nullptr);
        QCOMPARE(QAccessible::queryAccessibleInterface(host)->text(QAccessible::Name), message);
        if (QAccessible::isActive()) {
            QCOMPARE(alerts.size(), 1);
            QCOMPARE(alerts.first().first, host);
            QCOMPARE(alerts.first().second, message);
        }
        snackBarQueue().clear();
    }

    void windowPlacementIsKeptBetweenRuns()
    {
        const QRect placed(120, 90, 640, 420);
        {
            // The inner scope destroys the first window before the next one opens, standing in for
            // the end of a run.
            QWidget window;
            followWindowPlacement(&window);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QTest::qWait(20);
            window.setGeometry(placed);
            // The window system may apply a new geometry later, so the test waits for it before
            // closing. Otherwise the old place could be the one saved.
            QTRY_COMPARE(window.geometry(), placed);
            window.close();
        }
        QVERIFY(QFile::exists(windowPlacementFile()));
        QVERIFY2(windowPlacementFile().startsWith(config.path()), qPrintable(windowPlacementFile()));
        QVERIFY(!windowPlacementFile().endsWith(QStringLiteral("settings.json")));

        QWidget next;
        followWindowPlacement(&next);
        // This size differs from the saved one on purpose: the stored placement must win over it
        // when the window is shown.
        next.resize(300, 200);
        next.show();
        // Placed before it is mapped: the first frame is drawn where the window was left.
        QCOMPARE(next.geometry(), placed);
        QVERIFY(QTest::qWaitForWindowExposed(&next));
        QCOMPARE(next.geometry(), placed);

        // Closed where it was opened, the window leaves the file alone (no write, no sync);
        // moved, it writes the new place.
        const QDateTime old(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
        const auto setOld = [&] {
            // ReadWrite opens the file without emptying it, so the saved placement survives while
            // its time stamp is changed. Opening it for writing alone would truncate it.
            QFile file(windowPlacementFile());
            return file.open(QIODevice::ReadWrite) && file.setFileTime(old, QFileDevice::FileModificationTime);
        };
        const auto modified = [] {
            // A new QFileInfo is made on each call because the class caches what it reads, and an
            // old one could return a stale time.
            return QFileInfo(windowPlacementFile()).fileTime(QFileDevice::FileModificationTime).toUTC();
        };
        QVERIFY(setOld());
        next.close();
        QCOMPARE(modified(), old);

        QWidget moved;
        followWindowPlacement(&moved);
        moved.show();
        QVERIFY(QTest::qWaitForWindowExposed(&moved));
        QTRY_COMPARE(moved.geometry(), placed);
        // Only the position differs from the saved placement, the size staying 640 by 420, so a
        // move alone must be enough to cause a write.
        const QRect elsewhere(200, 150, 640, 420);
        moved.setGeometry(elsewhere);
        QTRY_COMPARE(moved.geometry(), elsewhere);
        moved.close();
        // The file still carried the 2001 stamp, as the previous close did not write, so any other
        // time shows that this close did.
        QVERIFY(modified() != old);
    }
};

// Creates the QApplication and runs the test slots in the order they are declared. The moc include
// below is needed because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(KeyboardSupportTest)
#include "keyboard_support_test.moc"
