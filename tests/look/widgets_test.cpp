/*
 * Checks the shared widgets by building them through their factory functions, driving them with
 * simulated input and reading back their geometry, state and painted pixels. Fonts are registered
 * once before the tests, since text measuring and painting depend on them. Positions are given in
 * logical pixels and scaled by the device pixel ratio before an image is sampled, so the colour
 * checks also hold on scaled screens. Widgets without a parent are held by smart pointers, and the
 * others belong to a window that lives on the test's stack.
 */
#include "core/style/app_styles.h"
#include "core/utils/snack_bar_queue.h"
#include "widgets/common.h"
#include "widgets/input_widget/input_widget.h"
#include "widgets/photo_widget.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace tavora::style;
using namespace tavora::widgets;

namespace {
const QString bookmarkIcon = QStringLiteral("assets/images/svg/bookmark.svg");

// The colour at a point of what the widget paints.
QColor pixelAt(QWidget* widget, QPoint point)
{
    // A grab is measured in device pixels, while the point is in the widget's logical ones. At a
    // ratio of 2 the point (12, 22) is read at (24, 44).
    return widget->grab().toImage().pixelColor(point * widget->devicePixelRatioF());
}

// Each channel may differ by up to the tolerance, which absorbs smoothing and rounding in the
// painting. Alpha is not compared, so a transparent pixel has to be tested separately.
bool closeTo(const QColor& a, const QColor& b, int tolerance = 6)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// The area is in image pixels, not logical ones, and must lie inside the image. QRect's right and
// bottom are the last pixels within it, hence the inclusive bounds; a match adds one and a miss
// adds zero.
int countPixels(const QImage& image, const QRect& area, const std::function<bool(QColor)>& match)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += match(image.pixelColor(x, y));
    return n;
}
} // namespace

class WidgetsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { registerAppFonts(); }

    // ---- fonts ----

    void logicalFamiliesMapOntoRealFonts()
    {
        // Without this font Qt would substitute another family and the checks below would say
        // nothing about the mapping, so the whole test is skipped rather than failed.
        if (!QFontDatabase::hasFamily(QStringLiteral("Vazirmatn")))
            QSKIP("Vazirmatn is not in the fonts folder (.local/fonts)");
        // QFontInfo describes the font that Qt really matched, whereas QFont would just repeat the
        // family that was asked for.
        const QFontInfo regular(regular14Style());
        QCOMPARE(regular.family(), QStringLiteral("Vazirmatn"));
        QCOMPARE(regular.pixelSize(), 14);
        QVERIFY(regular.weight() < QFont::DemiBold);
        const QFontInfo bold(bold24Style());
        QCOMPARE(bold.family(), QStringLiteral("Vazirmatn"));
        QCOMPARE(bold.pixelSize(), 24);
        QVERIFY(bold.weight() >= QFont::Bold);
        QCOMPARE(QFontInfo(appFont(AppFamilies::vazir, 16)).family(), QStringLiteral("Vazirmatn"));
        if (QFontDatabase::hasFamily(QStringLiteral("Noto Sans Arabic")))
            QCOMPARE(QFontInfo(appFont(AppFamilies::iranSans, 16)).family(), QStringLiteral("Noto Sans Arabic"));
        // Two families are accepted here, as which of them is matched depends on the fonts
        // installed. The name is passed on as the failure message.
        const QString dana = QFontInfo(appFont(AppFamilies::dana, 16)).family();
        QVERIFY2(dana == QStringLiteral("Nazli") || dana == QStringLiteral("Noto Naskh Arabic"), qPrintable(dana));
    }

    // ---- button ----

    void buttonPressCallsOnTap()
    {
        int taps = 0;
        // In a window, away from where the pointer rests, so that it is not hovered.
        QWidget window;
        window.resize(400, 300);
        AppButton* b = button({.color = AppColors::yellow0A,
                               .onTap = [&] { ++taps; },
                               .text = QStringLiteral("ثبت"),
                               .height = 45,
                               .width = 120},
                              &window);
        b->move(200, 150);
        QCOMPARE(b->size(), QSize(120, 45));
        window.show();
        // The point (12, 22) lies near the left edge at half height, clear of the rounded corners
        // and the centred text, so it shows the plain fill. The tolerance is just 1 because an
        // overlay may shift the colour only slightly.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Focus given by showing the window is not keyboard focus: no overlay.
        QVERIFY(closeTo(pixelAt(b, QPoint(12, 22)), AppColors::yellow0A, 1));
        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(taps, 1);
        QVERIFY(!b->loadingIndicator()->isVisible());
        // Keyboard focus shows the overlay, and Space presses the button.
        b->clearFocus();
        // The key goes to the window, so that focus reaches the button through Qt's tab order and
        // carries the keyboard's focus reason. A plain setFocus() would give another reason and
        // not stand for a user pressing Tab.
        QTest::keyClick(&window, Qt::Key_Tab);
        QTRY_VERIFY(b->hasFocus());
        QVERIFY(!closeTo(pixelAt(b, QPoint(12, 22)), AppColors::yellow0A, 1));
        QTest::keyClick(b, Qt::Key_Space);
        QCOMPARE(taps, 2);
    }

    void loadingButtonIgnoresPressesAndShowsTheIndicator()
    {
        int taps = 0;
        std::unique_ptr<AppButton> b(button({.color = AppColors::yellow0A,
                                             .onTap = [&] { ++taps; },
                                             .text = QStringLiteral("ثبت"),
                                             .height = 45,
                                             .width = 120,
                                             .isLoading = true}));
        b->show();
        QVERIFY(QTest::qWaitForWindowExposed(b.get()));
        QTest::mouseClick(b.get(), Qt::LeftButton);
        QTest::keyClick(b.get(), Qt::Key_Space);
        // Both the mouse and the keyboard are tried, since each of them taps a button that is not
        // loading.
        QCOMPARE(taps, 0);
        QVERIFY(b->loadingIndicator()->isVisible());
        QVERIFY(b->loadingIndicator()->isSpinning());
        QCOMPARE(b->loadingIndicator()->color(), AppColors::black);

        // Black ticks around the centre, and no white text on the yellow (the rounded corners
        // of a top-level grab show the window behind, so they are left out).
        const QImage shot = b->grab().toImage();
        const qreal dpr = b->devicePixelRatioF();
        // The button is 120 by 45, so its centre is (60, 22) in whole pixels. The square reaches
        // 12 to the left and above it and is 24 wide, which covers a spinner of radius 12;
        // position and size are then scaled to device pixels.
        const QRect centre = QRect(QPoint(60 - 12, 22 - 12) * dpr, QSize(24, 24) * dpr);
        QVERIFY(countPixels(shot, centre, [](QColor c) { return c.value() < 60; }) > 10);
        const QRect inside = shot.rect().adjusted(10, 10, -10, -10);
        // White has low saturation and high value. The yellow fill is bright too but strongly
        // saturated, so it is not counted, and neither are the black ticks. A single hit would
        // mean that the label still shows through.
        QCOMPARE(countPixels(shot, inside, [](QColor c) { return c.saturation() < 40 && c.value() > 200; }), 0);

        // Loading ends: the content fades back and presses work again.
        b->setLoading(false);
        QTRY_VERIFY(!b->loadingIndicator()->isVisible());
        QTest::mouseClick(b.get(), Qt::LeftButton);
        QCOMPARE(taps, 1);

        // Loading starts again while pressed: the release does not tap.
        QTest::mousePress(b.get(), Qt::LeftButton);
        // The press was accepted while the button was still active, so refusing presses is not
        // enough: the release has to look at the loading state as well. The count stays at the one
        // tap made above.
        b->setLoading(true);
        QTest::mouseRelease(b.get(), Qt::LeftButton);
        QCOMPARE(taps, 1);
    }

    // The rows cover the icon alone, the text alone and both together. The last case is laid out
    // in both directions, because the side on which the icon lands depends on the direction.
    void buttonContentLayout_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("withIcon");
        QTest::addColumn<Qt::LayoutDirection>("direction");

        QTest::newRow("icon alone") << QString() << true << Qt::RightToLeft;
        QTest::newRow("text alone") << QStringLiteral("پیش نمایش") << false << Qt::RightToLeft;
        QTest::newRow("text then icon, right to left") << QStringLiteral("پیش نمایش") << true << Qt::RightToLeft;
        QTest::newRow("text then icon, left to right") << QStringLiteral("Preview") << true << Qt::LeftToRight;
    }

    void buttonContentLayout()
    {
        QFETCH(QString, text);
        QFETCH(bool, withIcon);
        QFETCH(Qt::LayoutDirection, direction);
        std::unique_ptr<AppButton> b(button({.color = AppColors::grey53,
                                             .text = text,
                                             .height = 45,
                                             .width = 200,
                                             .icWidth = 20,
                                             .iconPath = withIcon ? std::optional(bookmarkIcon) : std::nullopt}));
        // Set explicitly, so that the result does not depend on the application's own direction.
        // The rectangles are asked for without showing the button, so the layout must be computed
        // on demand.
        b->setLayoutDirection(direction);
        const QRect textBox = b->textRect();
        const QRect icon = b->iconRect();
        QCOMPARE(textBox.isEmpty(), text.isEmpty());
        QCOMPARE(icon.isEmpty(), !withIcon);
        if (withIcon)
            QCOMPARE(icon.size(), QSize(20, 20));

        // The content row is centred as a whole.
        const QRect content = textBox.isEmpty() ? icon : icon.isEmpty() ? textBox : textBox.united(icon);
        // Compares the left margin with the right one. An icon of 20 alone in 200 pixels spans 90
        // to 109, which leaves 90 on the left and 200 - 1 - 109 = 90 on the right. An odd
        // remainder cannot be split evenly, hence the allowance of one pixel.
        QVERIFY(std::abs((content.left() - 0) - (200 - 1 - content.right())) <= 1);

        // QRect's right() is the last pixel inside, so the gap needs the extra minus one: with an
        // icon ending at 99 and a text starting at 112, the pixels 100 to 111 lie between them,
        // which is 12.
        if (!textBox.isEmpty() && !icon.isEmpty()) {
            // The text comes first in reading order, then a gap of 12, then the icon.
            if (direction == Qt::RightToLeft)
                QCOMPARE(textBox.left() - icon.right() - 1, 12);
            else
                QCOMPARE(icon.left() - textBox.right() - 1, 12);
        }
    }

    void buttonIconIsTinted()
    {
        std::unique_ptr<AppButton> b(button({.color = AppColors::black12,
                                             .height = 48,
                                             .width = 48,
                                             .icWidth = 24,
                                             .iconColor = AppColors::yellow0A,
                                             .iconPath = QStringLiteral("assets/images/svg/bookmark-fill.svg")}));
        // The point falls inside the body of the filled bookmark, whose 24-pixel box spans 12 to
        // 35 when centred. The button's own fill is nearly black, so yellow here can come only
        // from the tinted icon.
        QVERIFY(closeTo(pixelAt(b.get(), QPoint(24, 22)), AppColors::yellow0A));
    }

    // ---- text input ----

    void inputPassesChangesAndHonoursReadOnly()
    {
        QStringList changes;
        std::unique_ptr<InputBox> box(InputWidget::input({.hint = QStringLiteral("جستجو"),
                                                          .fillColor = AppColors::black2D,
                                                          .onChange = [&](const QString& t) { changes << t; }}));
        box->resize(300, box->height());
        box->show();
        QCOMPARE(box->height(), 48);
        QTest::keyClicks(box->field(), QStringLiteral("ab"));
        // The callback runs once per key and receives the whole text so far, not the typed letter.
        QCOMPARE(changes, (QStringList{QStringLiteral("a"), QStringLiteral("ab")}));
        QCOMPARE(box->text(), QStringLiteral("ab"));

        // The same box is switched while in use: a key press must now change neither the text nor
        // the list of reported changes.
        box->setReadOnly(true);
        QTest::keyClicks(box->field(), QStringLiteral("c"));
        QCOMPARE(box->text(), QStringLiteral("ab"));
        QCOMPARE(changes.size(), 2);

        // Here the box is read-only from the start, and the height given replaces the 48 seen
        // above.
        std::unique_ptr<InputBox> readOnly(
            InputWidget::input({.fillColor = AppColors::grey53, .height = 58, .isReadOnly = true}));
        QVERIFY(readOnly->isReadOnly());
        QCOMPARE(readOnly->height(), 58);
    }

    void inputHintShowsOnlyWhileEmpty()
    {
        std::unique_ptr<InputBox> box(InputWidget::input(
            {.hint = QStringLiteral("نام کاربری رو وارد کنید"), .fillColor = AppColors::black12, .isBorder = false}));
        box->setLayoutDirection(Qt::RightToLeft);
        box->resize(300, 48);
        const auto lit = [](QColor c) { return c.value() > 90; };
        const QImage empty = box->grab().toImage();
        // The hint stands at the right-hand (reading) edge (the corners, outside the rounded
        // box, are left out).
        const int w = empty.width(), h = empty.height();
        // At a ratio of 1 the image is 300 by 48. The lit pixels are sought from x 150 to 287, and
        // none may appear from 12 to 86. Both bands run from y 12 to 35, which leaves out the
        // border area.
        QVERIFY(countPixels(empty, QRect(w / 2, 12, w / 2 - 12, h - 24), lit) > 20);
        QCOMPARE(countPixels(empty, QRect(12, 12, w / 4, h - 24), lit), 0);
        box->setText(QStringLiteral("x"));
        const QImage typed = box->grab().toImage();
        const QRect inside = typed.rect().adjusted(12, 12, -12, -12);
        // The typed letter lights some pixels itself, so the count does not fall to zero. One
        // small letter lights fewer than the long hint, though, so the count would not drop if the
        // hint were still painted beneath it.
        QVERIFY(countPixels(typed, inside, lit) < countPixels(empty, inside, lit));
    }

    // ---- loading indicator, line ----

    void loadingSpinsOnlyWhileVisible()
    {
        // The spinner is never shown or hidden directly. It follows its page, so an animation on a
        // hidden page does not keep running. The page owns it and deletes it.
        QWidget page;
        LoadingIndicator* spinner = loading(AppColors::orangeAccent, &page);
        QCOMPARE(spinner->radius(), 12);
        QVERIFY(!spinner->isSpinning());
        page.show();
        QVERIFY(spinner->isSpinning());
        page.hide();
        QVERIFY(!spinner->isSpinning());
    }

    void lineIsOnePixelWithMargins()
    {
        std::unique_ptr<LineWidget> rule(line(AppColors::redFF, 24, 12));
        rule->resize(200, rule->height());
        // One pixel of line with 12 rows above and 12 below makes 25, so the line is painted in
        // row 12. The samples below take a point on the line, one in the side margin of that row,
        // and one in the space above.
        QCOMPARE(rule->height(), 25);
        const QImage shot = rule->grab().toImage();
        const qreal dpr = rule->devicePixelRatioF();
        QVERIFY(closeTo(shot.pixelColor(QPoint(100, 12) * dpr), AppColors::redFF));
        QVERIFY(!closeTo(shot.pixelColor(QPoint(10, 12) * dpr), AppColors::redFF));
        QVERIFY(!closeTo(shot.pixelColor(QPoint(100, 5) * dpr), AppColors::redFF));
    }

    // ---- pictures ----

    void networkImageFadesInUnlessImmediate()
    {
        // The view alone: the loader that feeds it is tested against the stand-in service.
        auto view = std::make_unique<NetworkImageView>(QStringLiteral("https://h/p.jpg"), ViewBox{100, std::nullopt},
                                                       BoxFit::cover, 0);
        // Without a height the box keeps the placeholder's 2:3 proportions.
        QCOMPARE(view->size(), QSize(100, 150));
        QCOMPARE(view->state(), NetworkImageView::State::loading);
        QImage wide(200, 100, QImage::Format_RGB32);
        wide.fill(Qt::blue);

        view->setImage(wide, false);
        QCOMPARE(view->state(), NetworkImageView::State::ready);
        QCOMPARE(view->size(), QSize(100, 50)); // now the picture's proportions
        // Read straight after the picture is set, before the event loop has had time to advance
        // the fade. The bound is loose because the exact starting value does not matter here.
        QVERIFY(view->imageOpacity() < 0.5);
        QTRY_COMPARE(view->imageOpacity(), 1.0);
        QVERIFY(closeTo(pixelAt(view.get(), QPoint(50, 25)), Qt::blue));

        auto cached = std::make_unique<NetworkImageView>(QStringLiteral("https://h/p.jpg"), ViewBox{100, 100},
                                                         BoxFit::cover, 0);
        // The second argument asks for the picture at once, without a fade, so full opacity is
        // expected with no waiting. Both sides of this box are fixed, unlike the one above, which
        // took its height from the picture.
        cached->setImage(wide, true);
        QCOMPARE(cached->imageOpacity(), 1.0);
        // Cover crops the sides: blue edge to edge.
        QVERIFY(closeTo(pixelAt(cached.get(), QPoint(1, 50)), Qt::blue));
    }

    void networkImageFailureShowsGreyBoxWithRoundedCorners()
    {
        std::unique_ptr<NetworkImageView> view(
            ImageWidget::imageNetwork(QStringLiteral("https://h/p.jpg"), 100, BoxFit::cover, 150, 20));
        view->setFailed();
        QCOMPARE(view->state(), NetworkImageView::State::failed);
        // The view is painted onto a transparent image instead of being grabbed, and without the
        // window background flag. A grab would fill the clipped corners with the background, and
        // their alpha could no longer be tested. Giving the image the view's pixel ratio keeps the
        // painting in logical coordinates.
        QImage shot(view->size() * view->devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
        shot.setDevicePixelRatio(view->devicePixelRatioF());
        shot.fill(Qt::transparent);
        view->render(&shot, {}, {}, QWidget::DrawChildren);
        // Inside the box but away from the logo: grey53; the corner itself is clipped away.
        QVERIFY(closeTo(shot.pixelColor(QPoint(50, 10) * view->devicePixelRatioF()), AppColors::grey53));
        QCOMPARE(shot.pixelColor(QPoint(0, 0)).alpha(), 0);
    }

    void networkSvgKeepsTheLogoUntilValidPicture()
    {
        // The view alone: the loader that feeds it is tested against the stand-in service.
        auto view = std::make_unique<NetworkSvgView>(QStringLiteral("https://h/a.svg"), 40, 40);
        QCOMPARE(view->size(), QSize(40, 40));
        QCOMPARE(view->state(), NetworkSvgView::State::loading);
        // The data is well-formed XML but not an SVG picture, so it is refused and the view goes
        // to its failed state.
        QVERIFY(!view->setSvg("<?xml version=\"1.0\"?><html></html>"));
        QCOMPARE(view->state(), NetworkSvgView::State::failed);
        // A failure is not final: valid data given later is still accepted and painted. The
        // rectangle fills the whole view box, so the centre of the view must be green.
        QVERIFY(view->setSvg("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 4 4\">"
                             "<rect width=\"4\" height=\"4\" fill=\"#00FF00\"/></svg>"));
        QVERIFY(closeTo(pixelAt(view.get(), QPoint(20, 20)), Qt::green));
    }

    void assetViewsSizeByWidth()
    {
        std::unique_ptr<AssetImageView> logo(
            ImageWidget::imageAssets(QStringLiteral("assets/images/png/logo.png"), 64));
        QVERIFY(!logo->isNull());
        // Only the width is given; the height follows from the picture, which is square.
        QCOMPARE(logo->size(), QSize(64, 64));
        std::unique_ptr<SvgIconView> icon(
            SvgWidget::svgAssets(QStringLiteral("assets/images/svg/bookmark-fill.svg"), AppColors::green1E, 30));
        QCOMPARE(icon->size(), QSize(30, 30));
        QVERIFY(closeTo(pixelAt(icon.get(), QPoint(15, 12)), AppColors::green1E));
        // The colour can be changed on a living icon, and the next painting must use it rather
        // than a pixmap tinted earlier.
        icon->setColor(AppColors::red3A);
        QVERIFY(closeTo(pixelAt(icon.get(), QPoint(15, 12)), AppColors::red3A));
        std::unique_ptr<SvgIconView> missing(SvgWidget::svgAssets(QStringLiteral("assets/images/svg/nothing.svg")));
        // A missing asset still yields a widget, so the caller has something to place in a layout;
        // isNull() tells that it has no picture.
        QVERIFY(missing->isNull());
    }

    // ---- snackbar ----

    void snackBarSitsAtTheBottomAndAbsorbsClicks()
    {
        QWidget root;
        root.resize(400, 300);
        auto* under = new QPushButton(&root);
        // The push button fills the rows 250 to 299, so it lies beneath the whole bar, which takes
        // the rows from 255 down.
        under->setGeometry(0, 250, 400, 50);
        int clicks = 0;
        connect(under, &QPushButton::clicked, [&] { ++clicks; });
        // The bar must be installed before a message is shown, as showSnackBar() is not told which
        // window to use. The root window is its parent and deletes it.
        SnackBarHost* host = installSnackBarHost(&root);
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));

        showSnackBar(QStringLiteral("خطای غیر منتظره ایی رخ داده!"), AppColors::red00);
        showSnackBar(QStringLiteral("دوم"), AppColors::green1E);
        QVERIFY(host->isVisible());
        // The bar is 45 high and as wide as the window, so it starts at 300 - 45 = 255. The second
        // message is waiting and must not replace the text of the first.
        QCOMPARE(host->geometry(), QRect(0, 255, 400, 45));
        QCOMPARE(host->message(), QStringLiteral("خطای غیر منتظره ایی رخ داده!"));
        QVERIFY(closeTo(pixelAt(host, QPoint(5, 5)), AppColors::red00));
        // The message reads from the right-hand edge.
        const QImage bar = host->grab().toImage();
        const auto white = [](QColor c) { return c.value() > 200 && c.saturation() < 60; };
        // The right half must hold white text and the leftmost quarter none. The red fill is not
        // counted, since it is strongly saturated.
        QVERIFY(countPixels(bar, QRect(bar.width() / 2, 0, bar.width() / 2, bar.height()), white) > 20);
        QCOMPARE(countPixels(bar, QRect(0, 0, bar.width() / 4, bar.height()), white), 0);

        // A page added after the bar does not cover it.
        auto* page = new QWidget(&root);
        page->setGeometry(root.rect());
        page->show();
        // Qt stacks a new child above its older siblings, so the bar has to raise itself again to
        // stay on top. childAt() returns the topmost visible child at the point.
        QCOMPARE(root.childAt(200, 280), host);

        QTest::mouseClick(&root, Qt::LeftButton, {}, QPoint(200, 280));
        QCOMPARE(clicks, 0);

        root.resize(500, 320);
        // The bar follows its window without being shown again: the new top is 320 - 45 = 275, and
        // the width grows to 500.
        QCOMPARE(host->geometry(), QRect(0, 275, 500, 45));

        // Closing ends the first message early and brings up the second at once, so the bar stays
        // visible. With nothing left waiting, the next close hides it.
        closeSnackBar();
        QVERIFY(host->isVisible());
        QCOMPARE(host->message(), QStringLiteral("دوم"));
        closeSnackBar();
        QVERIFY(!host->isVisible());
    }
};

// Widgets need a full QApplication, which this macro creates before it runs the tests.
QTEST_MAIN(WidgetsTest)
#include "widgets_test.moc"
