// The profile page against the stand-in service over real TLS: the subscription box's rule
// and colours, the card drawn from the signed-in user, the menu's sub-pages and the entries
// that navigate away, and sign-out (the token gone from the Secret Service, sign-in alone in
// the history).
#include "config/router/placeholder_page.h"
#include "core/provider/page_provider.h"
#include "core/utils/snack_bar_queue.h"
#include "features/profile/data/subscription_days.h"
#include "features/profile/presentation/page/edit_info_page.h"
#include "features/profile/presentation/page/movie_request_page.h"
#include "features/profile/presentation/page/support_page.h"
#include "features/profile/presentation/page/transactions_page.h"
#include "features/profile/presentation/widgets/profile_card.h"
#include "features/profile/presentation/widgets/profile_menu_item.h"
#include "features/profile/presentation/widgets/round_avatar.h"
#include "profile_fixture.h"
#include "widgets/button.h"
#include "widgets/snack_bar.h"

#include <QSignalSpy>

using namespace tavora::app;
using namespace tavora::di;
using namespace tavora::profile;
using namespace tavora::routing;
using namespace tavora::storage;
using namespace tavora::style;
using namespace tavora::widgets;

using namespace profiletest;

namespace {

const QString noSubscription = QStringLiteral("شما اشتراک فعالی ندارید");

// Builds the whole sentence the card shows. QString::number() writes plain digits with a leading
// minus, so -1 gives "-1" between the two Persian parts.
QString daysText(int days)
{
    return QStringLiteral("اشتراک باقیمانده شما ") + QString::number(days) + QStringLiteral(" روز");
}

// -1: no user; 0 / 1: "is_vip" false / true; 2: "is_vip" absent.
std::optional<UserModel> userWith(int vip, const QString& expire)
{
    // Tells "nobody signed in" apart from a user whose fields are empty.
    if (vip < 0)
        return std::nullopt;
    UserModel user;
    // With 2 the optional stays unset, so an absent flag is tested separately from a false one.
    if (vip < 2)
        user.is_vip = vip == 1;
    // Set in every case, so "without an end date" means an empty text here, not an absent field.
    user.expire_licence = expire;
    return user;
}

// Reads the colour from the palette, WindowText being the role a QLabel paints its plain text
// with.
QColor textColor(const QLabel* label)
{
    return label->palette().color(QPalette::WindowText);
}

void tap(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

} // namespace

// The service, the registry and the signed-in user are shared by all tests, while each Shell and
// its pages belong to one test. The slots run in declaration order, and signing out comes last
// because the others need the token. The plain private section between the two slot sections holds
// what several tests share.
class ProfilePageTest : public QObject {
    Q_OBJECT
    DevService m_service{DevService::Config{.decoy = false}};

private Q_SLOTS:
    void initTestCase()
    {
        // Sign-in uses the registry and host prepared by startService(), so the order of these two
        // lines matters. A failure in either keeps every test from running.
        QVERIFY2(startService(m_service), qPrintable(m_service.errorString()));
        QVERIFY(signIn(QStringLiteral("demo"), QStringLiteral("demo1234")));
    }

    // Runs before each data row as well as each plain test, so faults, logged requests and snack
    // bar messages do not carry over.
    void init()
    {
        m_service.clearFaults();
        m_service.clearRequests();
        snackBarQueue().clear();
    }

    // "vip" uses the code of userWith(), and "green" stands for both the active flag and the
    // colour. The rows fix two rules: the flag alone decides whether there is a subscription, and
    // the end date only supplies the number of days.
    void subscriptionStatus_data()
    {
        QTest::addColumn<int>("vip");
        QTest::addColumn<QString>("expire");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("green");
        // Now is 2024-03-01 10:00, local time.
        QTest::newRow("subscriber without an end date") << 1 << QString() << daysText(0) << true;
        // 36 hours are one and a half days, and the half is dropped: 1.
        QTest::newRow("subscriber, 36 hours left") << 1 << QStringLiteral("2024-03-02 22:00:00") << daysText(1) << true;
        // Exactly ten days, written with a T between date and time, which has to be read as well
        // as the form with a space.
        QTest::newRow("subscriber, ten days left")
            << 1 << QStringLiteral("2024-03-11T10:00:00") << daysText(10) << true;
        // Minus one hour is cut towards zero, so it gives 0, not -1. The user still counts as a
        // subscriber, because the flag is true.
        QTest::newRow("subscriber, ended an hour ago")
            << 1 << QStringLiteral("2024-03-01 09:00:00") << daysText(0) << true;
        // 2024 is a leap year: 24 hours to 22:00 on 29 February and 12 more to 10:00 on 1 March
        // make 36. Minus one and a half days is cut towards zero to -1; rounding down would give
        // -2.
        QTest::newRow("subscriber, ended 36 hours ago")
            << 1 << QStringLiteral("2024-02-28 22:00:00") << daysText(-1) << true;
        // A text that cannot be read as a date counts as 0 days and does not end the subscription.
        QTest::newRow("subscriber, end not a date") << 1 << QStringLiteral("نامحدود") << daysText(0) << true;
        // Here and in the next row the end lies far ahead, so only the false or absent flag can be
        // the reason for the grey text.
        QTest::newRow("not a subscriber, future end")
            << 0 << QStringLiteral("2099-01-01 00:00:00") << noSubscription << false;
        QTest::newRow("no flag") << 2 << QStringLiteral("2099-01-01 00:00:00") << noSubscription << false;
        QTest::newRow("nobody signed in") << -1 << QString() << noSubscription << false;
    }

    void subscriptionStatus()
    {
        QFETCH(int, vip);
        QFETCH(QString, expire);
        QFETCH(QString, text);
        QFETCH(bool, green);
        // The moment is passed in, so the expected days do not depend on the day the test is run.
        const QDateTime now(QDate(2024, 3, 1), QTime(10, 0));
        // The leading colons are needed: inside the class the plain name finds this test function,
        // which hides the free function.
        const SubscriptionStatus status = ::subscriptionStatus(userWith(vip, expire), now);
        QCOMPARE(status.text, text);
        QCOMPARE(status.active, green);
        QCOMPARE(status.color, green ? AppColors::green1E : AppColors::grey);
    }

    void cardDrawsTheSubscription()
    {
        // The card is used on its own here, without page, router or service; render() gets all it
        // shows. Neither user depends on today's date: the first has no end date, so 0 days, and
        // the second is not a subscriber.
        ProfileCard card;
        card.render(userWith(1, QString()), ProfilePageEnum::myInfom);
        QCOMPARE(card.subscriptionLabel()->text(), daysText(0));
        QCOMPARE(textColor(card.subscriptionLabel()), AppColors::green1E);
        QCOMPARE(card.subscriptionBar()->color(), AppColors::green1E);

        // Renders the same card again, so the green of the first call has to be replaced, in the
        // label and in the bar.
        card.render(userWith(0, QStringLiteral("2099-01-01 00:00:00")), ProfilePageEnum::myInfom);
        QCOMPARE(card.subscriptionLabel()->text(), noSubscription);
        QCOMPARE(textColor(card.subscriptionLabel()), AppColors::grey);
        QCOMPARE(card.subscriptionBar()->color(), AppColors::grey);
    }

private:
    // What opening the profile page asks of the service: the user, then each sub-page's list.
    const QStringList kOpeningFetches{QStringLiteral("/get-info"),           QStringLiteral("/list-avatar"),
                                      QStringLiteral("/list-movie-request"), QStringLiteral("/list-request"),
                                      QStringLiteral("/list-transaction"),   QStringLiteral("/text-plan")};
    // The fetches run side by side and may reach the service in any order, so the log is sorted
    // before comparing. The expected list is therefore written in alphabetical order, and a new
    // entry must go in its sorted place.
    QStringList sortedTargets()
    {
        QStringList sent = targets(m_service);
        sent.sort();
        return sent;
    }

private Q_SLOTS:
    void pageShowsTheSignedInUser()
    {
        // Holds the user back for 300 ms so the loading state can be seen. The delay must outlast
        // the wait for the window below, which runs the event loop.
        m_service.setFault(kApi + QStringLiteral("/get-info"), QStringLiteral("delay:300"));
        Shell shell;
        // Opens the page by hand, because openProfile() returns only after loading has ended.
        shell.router.replaceAll(QStringLiteral("/profie"));
        auto* page = qobject_cast<ProfilePage*>(shell.router.currentPage());
        QVERIFY(page);
        // While the user is fetched the page is the loading indicator alone.
        QVERIFY(page->loading);
        QVERIFY(QTest::qWaitForWindowExposed(&shell.window));
        QVERIFY(!page->card()->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!page->loading, 10000);
        QVERIFY(page->card()->isVisible());
        // The personal details ask for the avatars once the user is in; the other sub-pages,
        // created with the page, fetch their own lists once each.
        QTRY_COMPARE(sortedTargets(), kOpeningFetches);

        // Copied after the fetch, when the provider holds the user the page was drawn from.
        const UserModel user = *locator().get<UserProvider>().data();
        QCOMPARE(page->card()->nameLabel()->text(), user.user_nicename.value_or(QString()));
        // With PlainText, markup in a name is shown as typed instead of being rendered; the
        // renamed user below carries such tags.
        QCOMPARE(page->card()->nameLabel()->textFormat(), Qt::PlainText);
        QCOMPARE(page->card()->avatar()->address(), user.avatar.value_or(QString()));
        // Two empty addresses would also compare equal, so an avatar is required.
        QVERIFY(!page->card()->avatar()->address().isEmpty());
        // Only the beginning is compared, since the number of days depends on the day of the run.
        QVERIFY(page->card()->subscriptionLabel()->text().startsWith(QStringLiteral("اشتراک باقیمانده شما ")));
        QCOMPARE(page->card()->subscriptionBar()->color(), AppColors::green1E);
        QCOMPARE(toString(page->selected), toString(ProfilePageEnum::myInfom));
        QVERIFY(qobject_cast<EditInfoPage*>(page->currentSubPage()));
        saveForReview(&shell.window, QStringLiteral("profile"));

        // A later change of the user redraws the card.
        UserModel renamed = user;
        renamed.user_nicename = QStringLiteral("<b>نام تازه</b>");
        // The end date stays as it was; turning the flag off is enough to change the text.
        renamed.is_vip = false;
        locator().get<UserProvider>().setData(renamed);
        QCOMPARE(page->card()->nameLabel()->text(), QStringLiteral("<b>نام تازه</b>"));
        QCOMPARE(page->card()->subscriptionLabel()->text(), noSubscription);
        // Later tests read this user from the provider, so the change is undone.
        locator().get<UserProvider>().setData(user);
    }

    void failedFetchKeepsTheLastUser()
    {
        // The provider still holds the user fetched earlier, and that is the one the card must
        // fall back on.
        const UserModel user = *locator().get<UserProvider>().data();
        m_service.setFault(kApi + QStringLiteral("/get-info"), QStringLiteral("status:500"));
        Shell shell;
        ProfilePage* page = shell.openProfile();
        // Not null means that loading ended although the service answered with 500.
        QVERIFY(page);
        QCOMPARE(page->card()->nameLabel()->text(), user.user_nicename.value_or(QString()));
        QCOMPARE(shell.router.currentPath(), QStringLiteral("/profie"));
    }

    void menuSelectsSubPages()
    {
        Shell shell;
        ProfilePage* page = shell.openProfile();
        QVERIFY(page);
        // Kept to show at the end that returning to this entry gives the very same widget.
        QWidget* details = page->currentSubPage();
        QVERIFY(qobject_cast<EditInfoPage*>(details));
        // These are looked up before any entry is tapped: the sub-pages exist from the start, and
        // the menu only switches between them.
        QVERIFY(qobject_cast<TransactionsPage*>(page->pages.value(ProfilePageEnum::transactions)));
        QVERIFY(qobject_cast<SupportPage*>(page->pages.value(ProfilePageEnum::support)));
        QVERIFY(qobject_cast<MovieRequestPage*>(page->pages.value(ProfilePageEnum::movieRequest)));
        for (ProfilePageEnum entry :
             {ProfilePageEnum::transactions, ProfilePageEnum::support, ProfilePageEnum::movieRequest}) {
            tap(page->card()->menuItem(entry));
            QCOMPARE(toString(page->selected), toString(entry));
            QCOMPARE(page->currentSubPage(), page->pages.value(entry));
            QVERIFY(page->currentSubPage()->isVisible());
            QCOMPARE(page->card()->menuItem(entry)->iconColor(), AppColors::yellow0A);
            QCOMPARE(page->card()->menuItem(entry)->labelColor(), AppColors::yellow0A);
            // An entry that is not selected has a white icon but a fainter label, so the two
            // colours are checked separately.
            QCOMPARE(page->card()->menuItem(ProfilePageEnum::myInfom)->iconColor(), AppColors::white);
            QCOMPARE(page->card()->menuItem(ProfilePageEnum::myInfom)->labelColor(), AppColors::white70);
            if (entry == ProfilePageEnum::transactions)
                saveForReview(&shell.window, QStringLiteral("profile-transactions"));
        }
        // The avatar brings the personal details back: the same page, not a new one.
        tap(page->card()->avatar());
        QCOMPARE(toString(page->selected), toString(ProfilePageEnum::myInfom));
        QCOMPARE(page->currentSubPage(), details);
        QCOMPARE(page->card()->menuItem(ProfilePageEnum::myInfom)->iconColor(), AppColors::yellow0A);
        // Choosing a sub-page is not a navigation: after four switches the history still has its
        // single entry.
        QCOMPARE(shell.router.history(), QList<QString>{QStringLiteral("/profie")});
    }

    void someEntriesNavigateAway_data()
    {
        QTest::addColumn<int>("entry"); // -1: the buy button
        QTest::addColumn<QString>("path");
        QTest::addColumn<QVariant>("argument");
        // The true argument belongs to the download manager alone; the other two routes must
        // receive an empty QVariant.
        QTest::newRow("download manager, with its header bar")
            << int(ProfilePageEnum::downloadManager) << QStringLiteral("/download-manager") << QVariant(true);
        QTest::newRow("change password") << int(ProfilePageEnum::changePassword) << QStringLiteral("/forgot-password")
                                         << QVariant();
        QTest::newRow("buy or renew") << -1 << QStringLiteral("/buy-plan") << QVariant();
    }

    void someEntriesNavigateAway()
    {
        QFETCH(int, entry);
        QFETCH(QString, path);
        QFETCH(QVariant, argument);
        Shell shell;
        ProfilePage* page = shell.openProfile();
        QVERIFY(page);
        // Moves the selection away from the personal details first. After coming back it must
        // still be support, which a page reset to its default would fail.
        tap(page->card()->menuItem(ProfilePageEnum::support));
        if (entry < 0)
            tap(page->card()->buyButton());
        else
            tap(page->card()->menuItem(ProfilePageEnum(entry)));
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(shell.router.history(), (QList<QString>{QStringLiteral("/profie"), path}));
        QTRY_COMPARE(shell.recorded(), argument);
        // The entry never became the selected one.
        shell.router.pop();
        QCOMPARE(toString(page->selected), toString(ProfilePageEnum::support));
        QCOMPARE(page->currentSubPage(), page->pages.value(ProfilePageEnum::support));
        // The buy button has no menu entry whose colour could be checked.
        if (entry >= 0)
            QCOMPARE(page->card()->menuItem(ProfilePageEnum(entry))->iconColor(), AppColors::white);
    }

    // A page still to come has the header bar; its back control closes it, or opens the home
    // page when there is nothing to go back to.
    void placeholderIsNoDeadEnd()
    {
        // Its own small route table, because testRoutes() holds no placeholder page.
        QList<RouteDefinition> routes{
            {QStringLiteral("/home"), false, [] { return new RecorderPage; }},
            {QStringLiteral("/later"), false,
             [] { return new PlaceholderPage(QStringLiteral("/later"), &locator().get<PageProvider>()); }}};
        testsupport::RouterShell shell(routes, {1000, 700});
        shell.window.show();
        shell.router.replaceAll(QStringLiteral("/home"));
        shell.router.push(QStringLiteral("/later"), {});
        // Searches the current page anew on each call, as the page differs between the two halves
        // of the test. The control is recognised by its accessible name, and null means there is
        // none.
        auto back = [&shell]() -> QAbstractButton* {
            const auto buttons = shell.router.currentPage()->findChildren<QAbstractButton*>();
            for (QAbstractButton* button : buttons) {
                if (button->accessibleName() == QStringLiteral("بازگشت"))
                    return button;
            }
            return nullptr;
        };
        QVERIFY(back());
        // Pushed on top of the home page, so going back simply uncovers it.
        back()->click();
        QCOMPARE(shell.router.history(), QList<QString>{QStringLiteral("/home")});

        PageProvider& pages = locator().get<PageProvider>();
        // Set to something other than home, so that the switch back to home can be seen at the
        // end.
        pages.currentPage = PageNameEnum::bookmarks;
        // Leaves nothing beneath the placeholder, so its back control has to open the home page
        // itself and also set the current page in the provider.
        shell.router.replaceAll(QStringLiteral("/later"));
        saveForReview(&shell.window, QStringLiteral("placeholder"));
        back()->click();
        QCOMPARE(shell.router.history(), QList<QString>{QStringLiteral("/home")});
        QCOMPARE(toString(pages.currentPage), toString(PageNameEnum::home));
    }

    // Last: it signs the viewer out.
    void signOutLeavesSignInAlone()
    {
        // Without a stored token the empty result at the end would prove nothing.
        QVERIFY(!QCoro::waitFor(AppData::getAccessToken()).isEmpty());
        const std::optional<UserModel> before = locator().get<UserProvider>().data();
        Shell shell;
        shell.router.replaceAll(QStringLiteral("/home"));
        // Pushed over the home page, so the history has two entries and signing out must remove
        // both.
        shell.router.push(QStringLiteral("/profie"), {});
        auto* page = qobject_cast<ProfilePage*>(shell.router.currentPage());
        QVERIFY(page);
        auto* details = qobject_cast<EditInfoPage*>(page->pages.value(ProfilePageEnum::myInfom));
        // Waits for the user and the avatars, and the next line for the remaining lists. Only then
        // is the log cleared, so a late opening fetch cannot pass for something sent by signing
        // out.
        QTRY_VERIFY_WITH_TIMEOUT(!page->loading && details->isOpened() && !details->loadingAvatars, 10000);
        QTRY_COMPARE(sortedTargets(), kOpeningFetches);
        m_service.clearRequests();

        tap(page->card()->menuItem(ProfilePageEnum::exit));
        // Signing out goes on after the tap returns, so the history is polled until sign-in stands
        // alone.
        QTRY_COMPARE(shell.router.history(), QList<QString>{QStringLiteral("/register")});
        // Read back from the Secret Service itself, not from this run's memory.
        AppData::resetForTests();
        QCOMPARE(QCoro::waitFor(AppData::getAccessToken()), QString());
        // Nothing else is cleared, and nothing is sent.
        QCOMPARE(locator().get<UserProvider>().data(), before);
        // The whole log since the tap must be empty: signing out makes no call to the service.
        QCOMPARE(targets(m_service), QStringList());
    }
};

// Provides main() with a QApplication; the generated moc code follows because the class is
// declared in this .cpp.
QTEST_MAIN(ProfilePageTest)
#include "profile_page_test.moc"
