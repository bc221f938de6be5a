// The title details page: the main button by sign-in state and subscription, the bookmark
// button that flips at once, the collapsed description, the tabs and the comment form's send
// rule. (The comments' dates: title_rules/comment_dates_test.)
#include "core/style/app_styles.h"
#include "features/home/data/rules/post_details_rules.h"
#include "features/home/presentation/page/post_details_page/post_details_page.h"
#include "features/home/presentation/widgets/post_details_widget/post_details_widget.h"
#include "features/profile/data/user_provider.h"
#include "widgets/button.h"
#include "widgets/input_widget/input_widget.h"

#include <QLabel>
#include <QTest>

using namespace tavora::app;
using namespace tavora::home;
using namespace tavora::profile;
using namespace tavora::style;
using namespace tavora::widgets;

namespace {

using Json = nlohmann::ordered_json;

// Builds the record through the model's own JSON parser. Keys in `extra` replace the base ones, so
// {"post_type": "movies"} turns the series into a film that still has id 5 and title "T".
PostDetailsModel record(Json extra)
{
    Json j = {{"id", 5}, {"post_type", "series"}, {"title", "T"}};
    // An argument of {} arrives as JSON null, and update() throws on anything but an object.
    if (extra.is_object())
        j.update(extra);
    return PostDetailsModel::fromJson(j);
}

UserModel user(std::optional<bool> vip)
{
    UserModel u;
    u.is_vip = vip;
    return u;
}

// Null when the page has no such button, which is how the tests detect a button that is not drawn.
AppButton* find(const PostDetailsPage& page, const char* name)
{
    return page.content()->findChild<AppButton*>(QString::fromLatin1(name));
}

} // namespace

// No service is started: each page gets a null first argument, and the tests put `token` and
// `details` in place by hand. Where a test reads widgets, it calls render() after assigning them.
// The UserProvider is declared before the page so that it is destroyed after the page that was
// given its address.
class PostDetailsPageTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // An empty `button` means that no main button is expected.
    void mainButtonTable_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QByteArray>("title"); // JSON of the record's keys, or "none"
        QTest::addColumn<int>("userVip");      // -1 no user, 0 not a subscriber, 1 subscriber
        QTest::addColumn<QString>("button");
        const QString signIn = QStringLiteral("ورود به حساب");
        const QString buy = QStringLiteral("خرید اشتراک");
        const QString watch = QStringLiteral("دانلود و تماشا");
        // The missing token outweighs the rest: even a free title and a subscriber give the
        // sign-in text.
        QTest::newRow("signed out") << QString() << QByteArray("{\"is_vip\":false}") << 1 << signIn;
        // "{}" leaves `is_vip` out of the record, and such a title counts as one that needs a
        // subscription.
        QTest::newRow("vip title, no user") << QStringLiteral("t") << QByteArray("{}") << -1 << buy;
        QTest::newRow("vip title, user without plan") << QStringLiteral("t") << QByteArray("{}") << 0 << buy;
        // This row and the next differ only in the plan: without a record a subscriber gets no
        // button, while a user without a plan is still offered one.
        QTest::newRow("no record, subscriber") << QStringLiteral("t") << QByteArray("none") << 1 << QString();
        QTest::newRow("no record, user without plan") << QStringLiteral("t") << QByteArray("none") << 0 << buy;
        // One season is enough, even with an empty list of its own.
        QTest::newRow("subscriber, series with seasons")
            << QStringLiteral("t") << QByteArray("{\"link_download\":[{\"id\":1,\"list\":[]}]}") << 1 << watch;
        QTest::newRow("subscriber, series without seasons")
            << QStringLiteral("t") << QByteArray("{}") << 1 << QString();
        // For a film `link_download` is an object, not an array of seasons, and an empty "dub"
        // list still counts as links.
        QTest::newRow("subscriber, film with links")
            << QStringLiteral("t") << QByteArray("{\"post_type\":\"movies\",\"link_download\":{\"dub\":[]}}") << 1
            << watch;
        // With `is_vip` false neither a user nor links are needed. The row above for a series
        // without seasons has no links either, but its title is not free, so it ends with no
        // button.
        QTest::newRow("free title without links")
            << QStringLiteral("t") << QByteArray("{\"is_vip\":false}") << -1 << watch;
    }

    // Tests each row twice, first against the rule functions alone and then against a rendered
    // page, so a failure tells whether the rule or the drawing is off.
    void mainButtonTable()
    {
        QFETCH(QString, token);
        QFETCH(QByteArray, title);
        QFETCH(int, userVip);
        QFETCH(QString, button);
        // Stays unset for "none", and the rule then receives a null record.
        std::optional<PostDetailsModel> r;
        if (title != "none")
            r = record(Json::parse(title.toStdString()));
        // -1 leaves the user unset, which differs from 0, a user whose `is_vip` is false.
        std::optional<UserModel> u;
        if (userVip >= 0)
            u = user(userVip == 1);
        QCOMPARE(mainButtonText(mainButtonFor(token, r ? &*r : nullptr, u)), button);

        // The page draws the same button, and the bookmark button only for a signed-in viewer.
        UserProvider users;
        PostDetailsPage page(nullptr, &users);
        page.resize(1300, 900);
        // Without a user the provider is left as constructed, so the page sees the same absence as
        // the rule did.
        if (u)
            users.setData(*u);
        page.token = token;
        page.details = r ? std::make_shared<PostDetailsModel>(*r) : nullptr;
        page.render();
        AppButton* main = find(page, "mainButton");
        // A missing button reads as an empty string, to match the rows that expect none.
        QCOMPARE(main ? main->buttonText() : QString(), button);
        QCOMPARE(find(page, "bookmarkButton") != nullptr, !token.isEmpty());
    }

    // Goes from false to true and back, checking both the record and the button's "marked"
    // property. The checks follow click() with no wait in between, so the flip has to happen
    // within the click itself.
    void bookmarkFlipsAtOnce()
    {
        UserProvider users;
        PostDetailsPage page(nullptr, &users);
        page.token = QStringLiteral("t");
        page.details = std::make_shared<PostDetailsModel>(record({{"is_bookmark", false}}));
        page.render();
        find(page, "bookmarkButton")->click();
        QCOMPARE(page.details->is_bookmark, true);
        // The button is looked up again after each click, so the test does not depend on the same
        // widget surviving it.
        QCOMPARE(find(page, "bookmarkButton")->property("marked").toBool(), true);
        find(page, "bookmarkButton")->click();
        QCOMPARE(page.details->is_bookmark, false);
        QCOMPARE(find(page, "bookmarkButton")->property("marked").toBool(), false);
    }

    // The rows sit around the limit of 60. A text of 60 or more keeps its first 60 characters,
    // while the shorter ones keep half, rounded down: 59 / 2 gives 29, and 0 gives 0.
    void descriptionIsCut_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("kept");
        QTest::newRow("59") << 59 << 29;
        QTest::newRow("60") << 60 << 60;
        QTest::newRow("200") << 200 << 60;
        QTest::newRow("empty") << 0 << 0;
    }

    void descriptionIsCut()
    {
        QFETCH(int, length);
        QFETCH(int, kept);
        QString text;
        // Neighbouring characters differ, so a cut that is off by one changes the compared text.
        for (int i = 0; i < length; ++i)
            text += QChar(u'a' + i % 26);
        // The dots are added in every row, even for an empty text, which becomes just "...".
        QCOMPARE(collapsedDescription(text), text.left(kept) + QStringLiteral("..."));

        UserProvider users;
        PostDetailsPage page(nullptr, &users);
        page.details = std::make_shared<PostDetailsModel>(record({{"excerpt", text.toStdString()}}));
        page.render();
        auto* label = page.content()->findChild<QLabel*>(QStringLiteral("description"));
        // Only the start is compared, because the same label also carries the prompt to read on.
        QVERIFY(label->text().startsWith(text.left(kept) + QStringLiteral("...")));
        QVERIFY(label->text().contains(QStringLiteral("ادامه متن")));
        page.expandDescription();
        // Fetched again, since expanding may have replaced the label. The exact comparison then
        // shows that both the dots and the prompt are gone.
        label = page.content()->findChild<QLabel*>(QStringLiteral("description"));
        QCOMPARE(label->text(), text);
    }

    // For review by eye: TAVORA_TITLE_SCREENSHOTS=<folder> saves the page there.
    void savePageForReview()
    {
        // The folder must already exist, as saving a picture does not create it.
        const QString folderPath = qEnvironmentVariable("TAVORA_TITLE_SCREENSHOTS");
        if (folderPath.isEmpty())
            QSKIP("TAVORA_TITLE_SCREENSHOTS not set");
        registerAppFonts();
        UserProvider users;
        PostDetailsPage page(nullptr, &users);
        page.resize(1400, 1000);
        page.token = QStringLiteral("t");
        // The post type is not given, so this stays a series. The second comment is nested as a
        // reply to the first, so the comments picture shows both levels.
        page.details = std::make_shared<PostDetailsModel>(record(Json::parse(
            "{\"title\":\"Dune: Part Two\",\"year\":\"2024\",\"country_name\":\"آمریکا\",\"imdb_rate\":\"8.6\","
            "\"dubble\":true,\"subtitle\":true,\"is_bookmark\":true,\"movie_demo\":\"http://m/d.mp4\","
            "\"genres\":[{\"name\":\"علمی تخیلی\"},{\"name\":\"ماجراجویی\"}],\"update_text\":\"قسمت جدید هر جمعه\","
            "\"excerpt\":\"پل آتریدیز با چانی و فرمن ها متحد می شود تا انتقام خانواده اش را بگیرد و آینده ای را که تنها او می بیند تغییر دهد.\","
            "\"comments\":[{\"id\":\"1\",\"author\":\"مریم\",\"content\":\"عالی بود\",\"date\":1700000000,"
            "\"children\":[{\"id\":\"2\",\"author\":\"علی\",\"content\":\"موافقم\",\"date\":1700100000}]}]}")));
        page.show();
        page.render();
        page.grab().save(folderPath + QStringLiteral("/details.png"));
        page.selectTab(PostDetailsTabEnum::comments);
        page.grab().save(folderPath + QStringLiteral("/details-comments.png"));
    }

    // The tabs are computed from the page's record alone, so nothing is rendered here. A bare
    // series gives four; a film with a one-title collection gives five, and the first label
    // changes with the post type.
    void tabsFollowTheRecord()
    {
        UserProvider users;
        PostDetailsPage page(nullptr, &users);
        page.details = std::make_shared<PostDetailsModel>(record({}));
        QCOMPARE(PostDetailsWidget::tabs(page).size(), 4);
        QCOMPARE(PostDetailsWidget::tabs(page).first().second, QStringLiteral("جزئیات سریال"));
        page.details = std::make_shared<PostDetailsModel>(
            record({{"post_type", "movies"}, {"collection", Json::array({Json{{"id", 1}}})}}));
        QCOMPARE(PostDetailsWidget::tabs(page).size(), 5);
        QCOMPARE(PostDetailsWidget::tabs(page).first().second, QStringLiteral("جزئیات فیلم"));
        page.details.reset(); // no record: labelled as a series, as the header says "فیلم"
        QCOMPARE(PostDetailsWidget::tabs(page).first().second, QStringLiteral("جزئیات سریال"));
    }

    // Three spaces stand for a comment with no visible text: sendComment() has to return without
    // setting `sending`.
    void spacesAreNotSent()
    {
        UserProvider users;
        PostDetailsPage page(nullptr, &users);
        page.details = std::make_shared<PostDetailsModel>(record({}));
        page.selectTab(PostDetailsTabEnum::comments);
        page.commentInput()->setText(QStringLiteral("   "));
        page.sendComment();
        QVERIFY(!page.sending);
    }
};

// Supplies a main() with the QApplication that widgets need. A slot with a "_data" twin runs once
// per row of its table.
QTEST_MAIN(PostDetailsPageTest)
#include "post_details_page_test.moc"
