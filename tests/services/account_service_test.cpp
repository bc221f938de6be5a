// Sign-in and the account service classes against the stand-in service over real TLS: the
// bodies sent (digits normalised), the token stored, the answers decoded, the messages told
// to the viewer, and the plain results on failures.
#include "core/style/app_colors.h"
#include "features/authentication/repositories/auth_repository.h"
#include "features/bookmark_page/repositories/bookmark_repository.h"
#include "features/profile/data/user_provider.h"
#include "features/profile/repositories/plan_repository.h"
#include "features/profile/repositories/profile_repository.h"
#include "service_fixture.h"

#include <QSignalSpy>

using namespace tavora::auth;
using namespace tavora::bookmarks;
using namespace tavora::di;
using namespace tavora::net;
using namespace tavora::profile;
using namespace tavora::storage;
using namespace tavora::style;

using namespace servicetest;

namespace {
// Joined in front of the short paths used below, so a fault or a logged request is matched by its
// full path, such as "/wp-json/api/v1/get-info".
const QString kApi = QStringLiteral("/wp-json/api/v1");

// Reads the newest logged request for the path, so a test that calls the same operation twice sees
// the later body. With no such request, or a body that is not a JSON object, the result is an
// empty object.
QJsonObject bodyOf(DevService& service, const QString& path)
{
    const QList<QJsonObject> requests = received(service, kApi + path);
    if (requests.isEmpty())
        return {};
    return QJsonDocument::fromJson(requests.last()[QStringLiteral("body")].toString().toUtf8()).object();
}
} // namespace

// One service and one locator serve all the tests, which Qt Test runs in the order they are
// declared. init() renews the client, the faults and the request log before each of them, but the
// stored token, the user holder and the accounts carry over. A test that needs a certain user
// therefore signs in itself.
class AccountServiceTest : public QObject {
    Q_OBJECT
    DevService m_service{DevService::Config{.decoy = false}};
    int m_unauthorized = 0;

    // These accessors ask the locator at each call, so the class keeps no reference across the
    // client registration that init() repeats.
    AuthRepository& auth() { return locator().get<AuthRepository>(); }
    ProfileRepository& profile() { return locator().get<ProfileRepository>(); }
    PlanRepository& plans() { return locator().get<PlanRepository>(); }

private Q_SLOTS:
    void initTestCase()
    {
        // A failed check in initTestCase() keeps the test functions from running, so a service
        // that cannot start is reported once, with its own error text.
        QVERIFY2(m_service.start(), qPrintable(m_service.errorString()));
        setupLocator();
        setUnauthorizedHandler([this] { ++m_unauthorized; });
        AppData::resetForTests();
    }

    void init()
    {
        // A test may leave the client pointing at another host, as failuresGivePlainResults()
        // does, so the registration is made anew each time.
        registerClientFor(m_service.host());
        m_service.clearFaults();
        // Starts the log empty, so that lastBody() and received() can only find requests of the
        // current test.
        m_service.clearRequests();
        m_unauthorized = 0;
    }

    void cleanupTestCase()
    {
        // Leaves no signed-in token behind in the storage once the tests are over.
        wait(AppData::saveAccessToken(QString()));
        locator().unregister<HttpClient>();
        // Objects handed to deleteLater() are normally freed by the event loop. No test runs after
        // this point to spin one, so their deletion is delivered here, while the application
        // object still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void registrationAndSignInSendAsciiDigits()
    {
        // Persian digits in the name, Arabic-Indic digits in the password.
        QVERIFY(wait(auth().register_(QStringLiteral("reza۱۲@tavora.local"), QStringLiteral("reza۱۲۳"),
                                      QStringLiteral("pass٤٥٦"), QStringLiteral("pass٤٥٦"))));
        // The body is compared as text, so the order of the keys and the absence of extra ones are
        // checked along with the digits: "reza۱۲۳" has to arrive as "reza123".
        QCOMPARE(
            lastBody(m_service),
            QStringLiteral(
                R"({"email":"reza12@tavora.local","username":"reza123","password":"pass456","re-password":"pass456"})"));
        // Emptied so that the token read after the login can only come from that login and not
        // from an earlier step.
        wait(AppData::saveAccessToken(QString()));

        QVERIFY(wait(auth().login(QStringLiteral("reza۱۲۳"), QStringLiteral("pass٤٥٦"))));
        QCOMPARE(lastBody(m_service), QStringLiteral(R"({"username":"reza123","password":"pass456"})"));
        const QString token = wait(AppData::getAccessToken());
        QVERIFY(token.startsWith(QStringLiteral("tv")));
        // The stored token is the one the account service acts with.
        const auto user = wait(profile().getInfo());
        QVERIFY(user);
        QCOMPARE(user->user_login, QStringLiteral("reza123"));
        // Compares the header with the token read from storage, which ties what the login saved to
        // what the next request sends.
        QCOMPARE(lastHeader(m_service, QStringLiteral("authorization")), QStringLiteral("Bearer ") + token);
    }

    void refusedSignInTellsTheServiceMessage()
    {
        // A recognisable value, so the check after the refused login can tell that the failure
        // neither replaced nor erased the stored token.
        wait(AppData::saveAccessToken(QStringLiteral("kept")));
        MessageRecorder recorder;
        QVERIFY(!wait(auth().login(QStringLiteral("demo"), QStringLiteral("wrong"))));
        QCOMPARE(recorder.messages.size(), 1);
        QCOMPARE(recorder.messages[0].text, QStringLiteral("نام کاربری یا رمز عبور اشتباه است"));
        // A refused sign-in is told in red00, while the refused registration further down uses
        // red.
        QCOMPARE(recorder.messages[0].color, AppColors::red00);
        QCOMPARE(wait(AppData::getAccessToken()), QStringLiteral("kept"));

        QVERIFY(!wait(auth().register_(QString(), QStringLiteral("demo"), QStringLiteral("a"), QStringLiteral("a"))));
        // The recorder still holds the sign-in message, so the newest entry is the one to look at.
        QCOMPARE(recorder.messages.last().color, AppColors::red);
        // The empty e-mail was sent all the same.
        QCOMPARE(bodyOf(m_service, QStringLiteral("/register-user"))[QStringLiteral("email")].toString(), QString());
    }

    void googleTokenIsSentUnchanged()
    {
        // The text holds the Persian digit ۱ on purpose. Passwords and codes have their digits
        // converted, but a token must reach the service exactly as issued, so the same conversion
        // here would fail the comparison.
        const QString idToken = QStringLiteral("test-google-id-token:نیما۱@tavora.local");
        QVERIFY(wait(auth().loginGoogle(idToken)));
        QCOMPARE(bodyOf(m_service, QStringLiteral("/login-google"))[QStringLiteral("token")].toString(), idToken);
        // Created after the accepted login, so the single message counted belongs to the refused
        // token.
        MessageRecorder recorder;
        QVERIFY(!wait(auth().loginGoogle(QStringLiteral("forged"))));
        QCOMPARE(recorder.messages.size(), 1);
    }

    void recoveryByEmailedCode()
    {
        // An address without an account gives false, and the known one on the next line gives
        // true.
        QVERIFY(!wait(auth().sendSmsEmailForgotPassword(QStringLiteral("nobody@tavora.local"))));
        QVERIFY(wait(auth().sendSmsEmailForgotPassword(QStringLiteral("guest@tavora.local"))));
        // The code typed in Persian digits.
        QVERIFY(wait(auth().changePassword(QStringLiteral("guest@tavora.local"), QStringLiteral("۲۴۶۸۱۰"),
                                           QStringLiteral("new۱"), QStringLiteral("new۱"))));
        QCOMPARE(bodyOf(m_service, QStringLiteral("/change-password-email"))[QStringLiteral("code")].toString(),
                 QStringLiteral("246810"));
        // No login runs between the password change and this call, so the change itself must have
        // left guest signed in.
        QCOMPARE(wait(profile().getInfo())->user_login, QStringLiteral("guest"));
        // The new password was typed as "new۱" and is accepted here as "new1", which shows that
        // the change normalised it as well.
        QVERIFY(wait(auth().login(QStringLiteral("guest"), QStringLiteral("new1"))));
    }

    void profileOperations()
    {
        QVERIFY(wait(auth().login(QStringLiteral("demo"), QStringLiteral("demo1234"))));
        // Attached after the sign-in, so the count of one below covers just the getInfo() call.
        QSignalSpy changed(&locator().get<UserProvider>(), &UserProvider::changed);
        const auto user = wait(profile().getInfo(false));
        QVERIFY(user && user->is_vip == true);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(locator().get<UserProvider>().data()->user_login, QStringLiteral("demo"));

        QVERIFY(wait(profile().changeInfo(QStringLiteral("سارا"), QStringLiteral("نوری"), QStringLiteral("سارا ن"),
                                          QStringLiteral("demo@tavora.local"), QString())));
        // The phone was passed as an empty string, and the key is expected to be left out rather
        // than sent with an empty value.
        QVERIFY(!bodyOf(m_service, QStringLiteral("/change-info")).contains(QStringLiteral("phone")));
        // The refresh started by the change arrives by itself.
        QTRY_COMPARE(locator().get<UserProvider>().data()->last_name, QStringLiteral("نوری"));

        const auto avatars = wait(profile().listAvatar());
        // Guards the access to index 1 in the next step.
        QVERIFY(avatars.size() >= 2);
        const QString avatarId = QString::fromStdString(avatars[1]["id"].get<std::string>());
        QVERIFY(wait(profile().setAvatar(avatarId)));
        // The log is searched by the bare path, while the target it recorded keeps the query, so
        // the id can be checked there.
        QCOMPARE(received(m_service, kApi + "/set-avatar").last()[QStringLiteral("target")].toString(),
                 kApi + "/set-avatar?id=" + avatarId);

        QVERIFY(wait(profile().createRequest(QStringLiteral("راز"), QStringLiteral("Secret"), QStringLiteral("2001"),
                                             QStringLiteral("movies"))));
        const auto requests = wait(profile().listRequest());
        // The list is expected newest first, so the request just created stands at the front.
        QCOMPARE(requests.first().name_en, QStringLiteral("Secret"));
        QCOMPARE(requests.first().status, QStringLiteral("در انتظار بررسی"));
        // The new request has the waiting status, so this one has to be found on another entry of
        // the list.
        QVERIFY(std::any_of(requests.begin(), requests.end(),
                            [](const MovieRequestModel& r) { return r.status == QStringLiteral("رفت براى بررسى"); }));
        QVERIFY(wait(profile().removeRequest(*requests.first().id)));
        QCOMPARE(received(m_service, kApi + "/remove-request").last()[QStringLiteral("target")].toString(),
                 kApi + "/remove-request?id=" + QString::number(*requests.first().id));
        // The same id a second time gives false, which shows that the first removal took effect.
        QVERIFY(!wait(profile().removeRequest(*requests.first().id)));

        QVERIFY(!wait(profile().listMovieRequest()).isEmpty());
        const auto transactions = wait(profile().listTransaction());
        QVERIFY(transactions.first().isSuccessful());
        const auto texts = wait(profile().textPlan());
        QVERIFY(texts && texts->contains("telegram_support") && texts->contains("daily_post_film_not_found"));
    }

    void plansAndPurchase()
    {
        QVERIFY(wait(auth().login(QStringLiteral("demo"), QStringLiteral("demo1234"))));
        const auto offered = wait(plans().planBuy());
        QVERIFY(offered.size() >= 2);
        // The catalogue has to offer both kinds, a plan with a zero price_off and one with a
        // positive value, so both are decoded.
        QVERIFY(std::any_of(offered.begin(), offered.end(), [](const PlanModel& p) { return p.price_off == 0; }));
        QVERIFY(std::any_of(offered.begin(), offered.end(), [](const PlanModel& p) { return p.price_off > 0; }));

        const auto discount = wait(plans().checkDiscount(1, QStringLiteral("TAVORA20")));
        QVERIFY(discount);
        QCOMPARE((*discount)["price_pay"].get<qint64>(), 96000);
        QCOMPARE(lastBody(m_service), QStringLiteral(R"({"plan_id":1,"code":"TAVORA20"})"));
        MessageRecorder recorder;
        QVERIFY(!wait(plans().checkDiscount(1, QStringLiteral("NOPE"))));
        QCOMPARE(recorder.messages.size(), 1);
        QCOMPARE(recorder.messages[0].text, QStringLiteral("کد تخفیف معتبر نیست"));
        QCOMPARE(recorder.messages[0].color, AppColors::red);

        const auto url = wait(plans().buy(2));
        QCOMPARE(lastBody(m_service), QStringLiteral(R"({"plan_id":2})"));
        // Only the start of the address is compared, as the order value after it is left open.
        QVERIFY(url && url->startsWith(QStringLiteral("https://") + m_service.host() + "/payment?order="));
    }

    void bookmarksArePaged()
    {
        QVERIFY(wait(auth().login(QStringLiteral("demo"), QStringLiteral("demo1234"))));
        const auto first = wait(locator().get<BookmarkRepository>().getBookmark(1));
        QVERIFY(!first.isEmpty());
        // A page past the end is an ordinary empty list. The target checked next belongs to this
        // call, because last() skips the request for page 1.
        QVERIFY(wait(locator().get<BookmarkRepository>().getBookmark(3)).isEmpty());
        QCOMPARE(received(m_service, kApi + "/watch-list").last()[QStringLiteral("target")].toString(),
                 kApi + "/watch-list?page=3&per_page=20");
    }

    void failuresGivePlainResults()
    {
        QVERIFY(wait(auth().login(QStringLiteral("demo"), QStringLiteral("demo1234"))));
        QVERIFY(wait(profile().getInfo()));
        // A copy and not a pointer, so later changes in the holder cannot alter the value it is
        // compared with.
        const UserModel before = *locator().get<UserProvider>().data();

        // A failed fetch leaves the holder with the user it had.
        m_service.setFault(kApi + "/get-info", QStringLiteral("status:500"));
        QVERIFY(!wait(profile().getInfo()));
        QCOMPARE(*locator().get<UserProvider>().data(), before);
        // Lifted so that the failures that follow come from the other host alone and not from the
        // status 500.
        m_service.clearFaults();

        registerClientFor(refusedDomain());
        MessageRecorder recorder;
        QVERIFY(!wait(profile().getInfo()));
        QVERIFY(wait(profile().listTransaction()).isEmpty());
        QVERIFY(!wait(profile().textPlan()));
        QVERIFY(wait(plans().planBuy()).isEmpty());
        QVERIFY(wait(locator().get<BookmarkRepository>().getBookmark(1)).isEmpty());
        QVERIFY(!wait(auth().login(QStringLiteral("demo"), QStringLiteral("demo1234"))));
        // Earlier failed calls may have recorded messages too, so just the newest one, from the
        // login, is compared.
        QCOMPARE(recorder.messages.last().text, QStringLiteral("خطای غیر منتظره ایی رخ داده!"));
        QCOMPARE(*locator().get<UserProvider>().data(), before);
    }
};

// Runs the class under a QCoreApplication, so no display is needed. The moc include has to follow
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(AccountServiceTest)
#include "account_service_test.moc"
