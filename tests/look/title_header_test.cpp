// The title page's header reads from one right edge: the title, the row of badges (its first,
// the yellow "فیلم" badge) and the description start at the same x, at the default and at a
// wide window. What is compared is what the page draws, not the widgets' boxes.
#include "core/style/app_colors.h"
#include "core/style/app_styles.h"
#include "features/home/presentation/page/post_details_page/post_details_page.h"
#include "features/profile/data/user_provider.h"

#include <QLabel>
#include <QTest>

using namespace tavora::home;
using namespace tavora::profile;
using namespace tavora::style;

namespace {

using Json = nlohmann::ordered_json;

PostDetailsModel film()
{
    return PostDetailsModel::fromJson(Json{
        {"id", 11},
        {"post_type", "movies"},
        {"title", "سایه خاموش"},
        {"year", "1975"},
        {"country_name", "آمریکا"},
        {"imdb_rate", "5.0"},
        {"dubble", true},
        {"genres", Json::array({Json{{"name", "اکشن"}}, Json{{"name", "درام"}}})},
        {"excerpt",
         "داستان «سایه خاموش» درباره گروهی است که در 1975 برای یافتن حقیقتی گمشده به شهری دور سفر می‌کنند."},
    });
}

// The rightmost x in `band` (page coordinates) whose pixel is bright (text) or yellow (a badge).
int rightmostInk(const QImage& shot, const QRect& band)
{
    int right = -1;
    for (int y = band.top(); y <= band.bottom(); ++y) {
        for (int x = band.right(); x > right && x >= band.left(); --x) {
            if (QColor(shot.pixel(x, y)).lightness() > 110) {
                right = x;
                break;
            }
        }
    }
    return right;
}

QRect inPage(QWidget* page, QWidget* widget)
{
    return {widget->mapTo(page, QPoint(0, 0)), widget->size()};
}

} // namespace

class TitleHeaderTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { registerAppFonts(); }

    void sharedRightEdge_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("1050 wide") << 1050;
        QTest::newRow("1600 wide") << 1600;
    }

    void sharedRightEdge()
    {
        QFETCH(int, width);
        UserProvider users;
        PostDetailsPage page(nullptr, &users);
        page.resize(width, 900);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.details = std::make_shared<PostDetailsModel>(film());
        page.render(); // the description's width follows the window, so render once shown
        QWidget* content = page.content();
        auto* title = content->findChild<QLabel*>(QStringLiteral("detailsTitle"));
        QWidget* kind = content->findChild<QWidget*>(QStringLiteral("kindBadge"));
        auto* description = content->findChild<QLabel*>(QStringLiteral("description"));
        QVERIFY(title && kind && description);
        QTest::qWait(50);
        const QImage shot = page.grab().toImage();

        // The kind badge is the accent yellow, as on the home carousel.
        const QRect badge = inPage(&page, kind);
        QCOMPARE(QColor(shot.pixel(badge.right() - 3, badge.center().y())).name(), QColor(AppColors::yellow0A).name());

        const int titleRight = rightmostInk(shot, inPage(&page, title));
        const int badgeRight = rightmostInk(shot, badge.adjusted(0, badge.height() / 3, 0, -badge.height() / 3));
        const int textRight = rightmostInk(shot, inPage(&page, description));
        const QString where =
            QStringLiteral("title %1, badge %2, description %3").arg(titleRight).arg(badgeRight).arg(textRight);
        QVERIFY2(titleRight > 0 && badgeRight > 0 && textRight > 0, qPrintable(where));
        QVERIFY2(qAbs(titleRight - badgeRight) <= 2, qPrintable(where));
        QVERIFY2(qAbs(textRight - badgeRight) <= 2, qPrintable(where));
        // And that edge is the header's right side, not its middle.
        QVERIFY2(badgeRight > width * 3 / 4, qPrintable(where));
    }
};

QTEST_MAIN(TitleHeaderTest)
#include "title_header_test.moc"
