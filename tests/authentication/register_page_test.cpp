// The sign-in, registration and recovery pages against the stand-in service over real TLS:
// what is sent (trimmed, ASCII digits), where success leads (home, cleared history, home
// highlighted), what a refusal shows, what a success without the expected status does, the
// mode switch that keeps hidden text, and presses while a request is under way.
#include "auth_fixture.h"
#include "features/authentication/presentation/widgets/auth_widgets.h"
#include "widgets/app_bar.h"
#include "widgets/button.h"
#include "widgets/input_widget/input_widget.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QSignalSpy>

using namespace tavora::app;
using namespace tavora::auth;
using namespace tavora::style;
using namespace tavora::widgets;

using namespace authtest;
using namespace Qt::StringLiterals;

namespace {

// The tab's own colour, read from its left edge, away from the rounded corners and the text.
QColor tabColour(AppButton* tab)
{
    // grab() paints the tab into a pixmap of its own, so the colour can be read without the window
    // being exposed first.
    return tab->grab().toImage().pixelColor(6, tab->height() / 2);
}

// Writes all four fields whatever the mode, the hidden ones too, and presses nothing. The refusal
// test relies on this: it types an e-mail while in sign-in mode and later checks that it is still
// there.
void fill(RegisterPage* page, const QString& user, const QString& email, const QString& password,
          const QString& rePassword)
{
    page->userNameInput()->setText(user);
    page->emailInput()->setText(email);
    page->passwordInput()->setText(password);
    page->rePasswordInput()->setText(rePassword);
}

// Presses submit and waits until the page has its answer.
bool submitAndWait(RegisterPage* page)
{
    // The spy has to exist before the click. Its wait() counts only signals that arrive while it
    // is running, so the answer must come through the event loop. If none comes within 20 seconds
    // the result is false, which the callers turn into a failure with QVERIFY.
    QSignalSpy finished(page, &RegisterPage::submitFinished);
    page->submitButton()->click();
    return finished.wait(20000);
}

} // namespace

// One service instance is shared by all the tests and is started once. Requests, faults and the
// stored token therefore outlive a single test, and init() has to reset them. Each test builds its
// own Shell, which holds the window, the router and the pages. The tests read and set the page's
// public state (signInMode, submitting, googleBusy) directly.
class RegisterPageTest : public QObject {
    Q_OBJECT
    DevService m_service{DevService::Config{.decoy = false}};

private Q_SLOTS:
    // A failure here makes Qt Test skip all the test functions, so none of them runs against a
    // service that did not start.
    void initTestCase() { QVERIFY2(startService(m_service), qPrintable(m_service.errorString())); }

    // Qt Test runs this before each test function and before each data row. Clearing the faults
    // removes a hang or a prepared answer that the last test left set. Clearing the requests lets
    // a test expect exactly one request, counted from zero. The empty token means that a token
    // found after a sign-in was stored by that sign-in.
    void init()
    {
        m_service.clearFaults();
        m_service.clearRequests();
        storeToken(QString());
    }

    // Runs once after the last test. The token and the message sink are not owned by a Shell, so
    // they are reset here and not by a page's destruction.
    void cleanupTestCase()
    {
        storeToken(QString());
        setUserMessageSink({});
    }

    // Goes from sign-in to registration, back and to registration again on one page. The checks
    // use isHidden(), which tells whether the widget itself was hidden, and not isVisible(), which
    // would also be false while the window is not shown.
    void firstFrameHighlightsProfileAndModesKeepHiddenText()
    {
        Shell shell;
        RegisterPage* page = shell.registerPage();
        QVERIFY(page);
        // QTRY_COMPARE keeps the event loop running until the value matches, so the highlight may
        // be set a little after the shell is built. A plain comparison would demand it at once.
        QTRY_COMPARE(currentPage(), toString(PageNameEnum::profile));
        QVERIFY(page->signInMode);
        QVERIFY(page->emailInput()->isHidden());
        QVERIFY(page->rePasswordInput()->isHidden());
        QVERIFY(!page->forgotPasswordLink()->isHidden());
        QCOMPARE(page->submitButton()->buttonText(), QStringLiteral("ورود"));
        QCOMPARE(page->googleButton()->buttonText(), QStringLiteral("ورود با گوگل"));
        // Both tabs are checked in each mode, so a tab that gains the yellow while the other fails
        // to lose it is caught.
        QCOMPARE(tabColour(page->signInTab()), AppColors::yellow0A);
        QCOMPARE(tabColour(page->registerTab()), AppColors::grey53);

        page->registerTab()->click();
        QVERIFY(!page->signInMode);
        QVERIFY(!page->emailInput()->isHidden());
        QVERIFY(!page->rePasswordInput()->isHidden());
        QVERIFY(page->forgotPasswordLink()->isHidden());
        QCOMPARE(page->submitButton()->buttonText(), QStringLiteral("تکمیل ثبت نام"));
        QCOMPARE(page->googleButton()->buttonText(), QStringLiteral("ثبت نام با گوگل"));
        QCOMPARE(tabColour(page->signInTab()), AppColors::grey53);
        QCOMPARE(tabColour(page->registerTab()), AppColors::yellow0A);
        page->emailInput()->setText(QStringLiteral("sara@tavora.local"));
        page->rePasswordInput()->setText(QStringLiteral("secret"));

        // Back to sign-in: hidden, but what was typed is kept for the next switch.
        page->signInTab()->click();
        QVERIFY(page->emailInput()->isHidden());
        QVERIFY(page->rePasswordInput()->isHidden());
        page->registerTab()->click();
        QCOMPARE(page->emailInput()->text(), QStringLiteral("sara@tavora.local"));
        QCOMPARE(page->rePasswordInput()->text(), QStringLiteral("secret"));
    }

    // Which presses reach the service, and with what (trimmed; the e-mail is not required).
    void whatIsSent_data()
    {
        // Each row gives the mode, the four typed texts in the order of fill()'s parameters, and
        // the expected request. A {} in the list is an empty text. When the path is empty the test
        // ends before it looks at the body.
        QTest::addColumn<bool>("signIn");
        QTest::addColumn<QStringList>("typed"); // user name, e-mail, password, repeated password
        QTest::addColumn<QString>("path");      // "" when nothing may be sent
        QTest::addColumn<QString>("body");
        QTest::newRow("sign-in, blank user name")
            << true << QStringList{u"   "_s, {}, u"demo1234"_s, {}} << QString() << QString();
        QTest::newRow("sign-in, blank password")
            << true << QStringList{u"demo"_s, {}, u"  "_s, {}} << QString() << QString();
        QTest::newRow("registration, blank repeat")
            << false << QStringList{u"neda"_s, u"neda@tavora.local"_s, u"p1"_s, u" "_s} << QString() << QString();
        // " neda " is sent as "neda". The untouched e-mail does not block the request and is not
        // left out of it: the key goes with an empty value.
        QTest::newRow("registration without an e-mail")
            << false << QStringList{u" neda "_s, {}, u"p1"_s, u"p1"_s} << u"/register-user"_s
            << uR"({"email":"","username":"neda","password":"p1","re-password":"p1"})"_s;
        // The password " demo1234\t" also loses its tab, so trimming covers all white space and
        // not just blanks. The body holds only the two sign-in keys.
        QTest::newRow("sign-in, trimmed") << true << QStringList{u"  demo "_s, {}, u" demo1234\t"_s, {}}
                                          << u"/login-user"_s << uR"({"username":"demo","password":"demo1234"})"_s;
    }

    void whatIsSent()
    {
        QFETCH(bool, signIn);
        QFETCH(QStringList, typed);
        QFETCH(QString, path);
        QFETCH(QString, body);
        Shell shell;
        RegisterPage* page = shell.registerPage();
        // The mode is set directly, without a click on a tab; the first test covers the tabs. It
        // is set for both modes, so a row does not depend on the mode the page starts in.
        page->setSignInMode(signIn);
        fill(page, typed[0], typed[1], typed[2], typed[3]);
        QSignalSpy finished(page, &RegisterPage::submitFinished);
        page->submitButton()->click();
        if (path.isEmpty()) {
            // No waiting is needed to show that nothing was sent. The rows that do send find the
            // button loading straight after the click, so a press that was accepted would already
            // show here.
            QVERIFY(!page->submitting);
            QVERIFY(!page->submitButton()->isLoading());
            QCOMPARE(m_service.requests().size(), 0);
            return;
        }
        QVERIFY(page->submitButton()->isLoading());
        QVERIFY(finished.wait(20000));
        // received() takes the path without the kApi prefix, while setFault() in the other tests
        // is given the path with it.
        const QList<QJsonObject> sent = received(m_service, path);
        QCOMPARE(sent.size(), 1);
        // The body is compared as text, so the order of the keys and the absence of spaces between
        // them count too. A change in how the page builds its JSON breaks this line even if the
        // values stay the same.
        QCOMPARE(sent[0][QStringLiteral("body")].toString(), body);
    }

    // Registration and sign-in typed with Persian and Arabic-Indic digits: the service gets ASCII
    // digits; each success opens home with nothing to go back to and the home item current.
    void registrationThenSignInWithPersianDigits()
    {
        {
            // The inner block destroys the first shell before the second one is built.
            // currentPage(), snackBarQueue() and storedToken() are not reached through a shell, so
            // two living shells could not be told apart by them.
            Shell shell;
            RegisterPage* page = shell.registerPage();
            QTRY_COMPARE(currentPage(), toString(PageNameEnum::profile));
            page->registerTab()->click();
            // The user name has Persian digits and the password Arabic-Indic ones, which are
            // different characters. Both must become ASCII: "pass٤٥٦" is sent as "pass456", while
            // the Persian letters of the name stay as they are.
            fill(page, QStringLiteral("نیما۱۲"), QStringLiteral("nima۱۲@tavora.local"), QStringLiteral("pass٤٥٦"),
                 QStringLiteral("pass٤٥٦"));
            QVERIFY(submitAndWait(page));
            QCOMPARE(lastBodyOf(m_service, QStringLiteral("/register-user"))[QStringLiteral("username")].toString(),
                     QStringLiteral("نیما12"));
            QCOMPARE(lastBodyOf(m_service, QStringLiteral("/register-user"))[QStringLiteral("password")].toString(),
                     QStringLiteral("pass456"));
            // These values are read once, without retrying. The page must therefore have moved
            // home, shown its message and stored the token by the time submitAndWait() returns.
            QCOMPARE(shell.path(), QStringLiteral("/home"));
            // The register page sits at depth 2, as the 201 test shows. A depth of 1 means that
            // the entries below were dropped as well, not just that home took the place of the
            // page.
            QCOMPARE(shell.router.depth(), 1);
            QCOMPARE(currentPage(), toString(PageNameEnum::home));
            QCOMPARE(snackBarQueue().currentMessage(), QStringLiteral("ثبت نام شما با موفقیت انجام شد."));
            QCOMPARE(snackBarQueue().currentColor(), AppColors::green1E);
            QVERIFY(storedToken().startsWith(QStringLiteral("tv")));
        }

        // With the token emptied and the request log cleared, what is checked below can only come
        // from the second shell. The service itself is not restarted, so the account registered
        // above is still known to it.
        storeToken(QString());
        m_service.clearRequests();
        Shell shell;
        RegisterPage* page = shell.registerPage();
        QTRY_COMPARE(currentPage(), toString(PageNameEnum::profile));
        // The same password is typed with Persian digits this time. It also becomes "pass456", so
        // the sign-in matches the account that was registered with Arabic-Indic digits.
        fill(page, QStringLiteral("نیما۱۲"), QString(), QStringLiteral("pass۴۵۶"), QString());
        QVERIFY(submitAndWait(page));
        QCOMPARE(received(m_service, QStringLiteral("/login-user")).first()[QStringLiteral("body")].toString(),
                 QStringLiteral(R"({"username":"نیما12","password":"pass456"})"));
        QCOMPARE(shell.path(), QStringLiteral("/home"));
        QCOMPARE(shell.router.depth(), 1);
        QCOMPARE(currentPage(), toString(PageNameEnum::home));
        const QString token = storedToken();
        QVERIFY(token.startsWith(QStringLiteral("tv")));
    }

    // A sign-in answered 201 with a token: the token is kept, but the page stays as it was.
    void signInAnswered201StoresTheTokenAndStays()
    {
        // The fault text is made of "answer", the status and the body, parted by colons. The
        // service then gives this answer in place of its own for that path.
        QVERIFY(m_service.setFault(kApi + QStringLiteral("/login-user"),
                                   QStringLiteral(R"(answer:201:{"token":"created-201-token"})")));
        Shell shell;
        RegisterPage* page = shell.registerPage();
        QTRY_COMPARE(currentPage(), toString(PageNameEnum::profile));
        fill(page, QStringLiteral("demo"), QString(), QStringLiteral("demo1234"), QString());
        QVERIFY(submitAndWait(page));
        QCOMPARE(storedToken(), QStringLiteral("created-201-token"));
        QCOMPARE(shell.path(), QStringLiteral("/register"));
        // The depth is still that of an untouched register page, so nothing was pushed and nothing
        // was removed, even though the token was stored.
        QCOMPARE(shell.router.depth(), 2);
        QCOMPARE(currentPage(), toString(PageNameEnum::profile));
        QVERIFY(!page->submitting);
        QVERIFY(!page->submitButton()->isLoading());
        QCOMPARE(page->userNameInput()->text(), QStringLiteral("demo"));
    }

    // Refusals: the service's message, or the fallback of each kind, and the page as typed.
    void refusalsShowTheirMessage_data()
    {
        // The rows pair the two modes with two kinds of refusal: a 400 with no usable message, and
        // the service's own refusal. The colour differs by mode: registration uses red and sign-in
        // uses red00.
        QTest::addColumn<bool>("signIn");
        QTest::addColumn<QString>("fault"); // on the request's path; "" for the service's own refusal
        QTest::addColumn<QString>("message");
        QTest::addColumn<QColor>("colour");
        // Registration has no fallback text. The message bar is still expected to be showing, with
        // an empty message.
        QTest::newRow("registration 400 without a message")
            << false << u"answer:400:{}"_s << QString() << AppColors::red;
        QTest::newRow("registration refused by the service")
            << false << QString() << u"این نام کاربری یا ایمیل قبلا ثبت شده است"_s << AppColors::red;
        // The body has an "error" key, but its value is a number and not a text, so the sign-in
        // shows its general fallback message.
        QTest::newRow("sign-in 400 without a message")
            << true << u"answer:400:{\"error\":1}"_s << u"خطای غیر منتظره ایی رخ داده!"_s << AppColors::red00;
        QTest::newRow("sign-in refused by the service")
            << true << QString() << u"نام کاربری یا رمز عبور اشتباه است"_s << AppColors::red00;
    }

    void refusalsShowTheirMessage()
    {
        QFETCH(bool, signIn);
        QFETCH(QString, fault);
        QFETCH(QString, message);
        QFETCH(QColor, colour);
        const QString path = signIn ? QStringLiteral("/login-user") : QStringLiteral("/register-user");
        if (!fault.isEmpty())
            QVERIFY(m_service.setFault(kApi + path, fault));
        // A token is put in place before the attempt so that the last check can show that a
        // refusal neither clears nor replaces it. With the empty token left by init() a wrongly
        // cleared one would go unnoticed.
        storeToken(QStringLiteral("kept"));
        Shell shell;
        RegisterPage* page = shell.registerPage();
        page->setSignInMode(signIn);
        // Without a fault the service refuses these values itself: "demo" is already taken for a
        // registration, and "wrong" is not its password for a sign-in.
        fill(page, QStringLiteral("demo"), QStringLiteral("demo@tavora.local"), QStringLiteral("wrong"),
             QStringLiteral("wrong"));
        QVERIFY(submitAndWait(page));
        QCOMPARE(received(m_service, path).size(), 1);
        QVERIFY(snackBarQueue().isShowing());
        QCOMPARE(snackBarQueue().currentMessage(), message);
        QCOMPARE(snackBarQueue().currentColor(), colour);
        QCOMPARE(page->signInMode, signIn);
        QCOMPARE(page->emailInput()->text(), QStringLiteral("demo@tavora.local"));
        QCOMPARE(shell.path(), QStringLiteral("/register"));
        QVERIFY(!page->submitButton()->isLoading());
        QCOMPARE(storedToken(), QStringLiteral("kept"));
    }

    // While a sign-in is under way, presses of submit (button or Enter) and of Google send nothing.
    void pressesWhileBusySendNothingMore()
    {
        const QString path = kApi + QStringLiteral("/login-user");
        // The request reaches the service and is logged, but is not answered until the fault is
        // cleared. This keeps the page busy for as long as the test needs.
        QVERIFY(m_service.setFault(path, QStringLiteral("hang")));
        Shell shell;
        RegisterPage* page = shell.registerPage();
        fill(page, QStringLiteral("demo"), QString(), QStringLiteral("demo1234"), QString());
        QSignalSpy finished(page, &RegisterPage::submitFinished);
        page->submitButton()->click();
        // Waits until the service has logged the first request, so that the presses below surely
        // fall while it is under way. Without this the log could still be empty, and the later
        // count would say little.
        QTRY_COMPARE_WITH_TIMEOUT(received(m_service, QStringLiteral("/login-user")).size(), 1, 10000);
        QVERIFY(page->submitting);

        // Four ways in are tried: the button, submit() itself, Enter in the password field and the
        // Google button. Calling submit() directly shows that the guard does not rest on the
        // button alone.
        page->submitButton()->click();
        page->submit();
        QTest::keyClick(page->passwordInput()->field(), Qt::Key_Return);
        page->googleButton()->click();
        QVERIFY(!page->googleBusy);

        QVERIFY(m_service.clearFaults()); // the held request now ends (503)
        QVERIFY(finished.wait(20000));
        // The spy was made before the first press, so a single signal covers all the presses: the
        // ignored ones do not report an end of their own.
        QCOMPARE(finished.size(), 1);
        QCOMPARE(received(m_service, QStringLiteral("/login-user")).size(), 1);
        QCOMPARE(received(m_service, QStringLiteral("/login-google")).size(), 0);
        QVERIFY(!page->submitting);
        QCOMPARE(shell.path(), QStringLiteral("/register"));
    }

    // Recovery: the link pushes the page; a refused stage 1 stays there; stage 2 keeps the
    // e-mail, sends ASCII digits and signs in, opening home with the home item highlighted.
    void recoveryByEmailedCode()
    {
        Shell shell;
        QTRY_COMPARE(currentPage(), toString(PageNameEnum::profile));
        // The register page is at depth 2, so the pushed recovery page makes it 3.
        shell.registerPage()->forgotPasswordLink()->tap();
        ForgotPasswordPage* page = shell.forgotPage();
        QVERIFY(page);
        QCOMPARE(shell.router.depth(), 3);
        QCOMPARE(page->header()->title(), QString());
        QCOMPARE(page->submitButton()->buttonText(), QStringLiteral("ارسال کد به ایمیل"));
        QVERIFY(page->codeInput()->isHidden());

        // An empty e-mail is not sent.
        QSignalSpy finished(page, &ForgotPasswordPage::submitFinished);
        page->emailInput()->setText(QStringLiteral("  "));
        page->submitButton()->click();
        // Checked right after the press, before the event loop runs again, so a submission that
        // had started would still be marked here.
        QVERIFY(!page->submitting);

        page->emailInput()->setText(QStringLiteral("nobody@tavora.local"));
        page->submitButton()->click();
        // The same spy serves all three submissions. Each wait() needs a new signal, so the end of
        // an earlier submission cannot satisfy a later one.
        QVERIFY(finished.wait(20000));
        QVERIFY(page->askingEmail);
        QCOMPARE(snackBarQueue().currentMessage(), QStringLiteral("کاربری با این ایمیل پیدا نشد"));
        QCOMPARE(snackBarQueue().currentColor(), AppColors::red);
        QVERIFY(!page->emailInput()->isHidden());

        page->emailInput()->setText(QStringLiteral(" guest@tavora.local "));
        page->submitButton()->click();
        QVERIFY(finished.wait(20000));
        // The second stage is the same page object with other fields shown. That is why the depth
        // stays at 3 and the page pointer can be used further.
        QVERIFY(!page->askingEmail);
        QVERIFY(page->emailInput()->isHidden());
        QVERIFY(!page->codeInput()->isHidden());
        QCOMPARE(page->submitButton()->buttonText(), QStringLiteral("تغییر رمز عبور"));
        QCOMPARE(shell.router.depth(), 3);

        page->codeInput()->setText(QStringLiteral("۲۴۶۸۱۰"));
        page->passwordInput()->setText(QStringLiteral("fresh۱"));
        page->rePasswordInput()->setText(QStringLiteral("fresh۱"));
        page->submitButton()->click();
        QVERIFY(finished.wait(20000));
        // Here whole JSON objects are compared, so key order does not matter but a missing or
        // extra key fails. The e-mail comes from the field hidden since stage 1 and has lost its
        // outer blanks. The outer parentheses keep the commas between the braces from being read
        // as separate macro arguments.
        QCOMPARE(lastBodyOf(m_service, QStringLiteral("/change-password-email")),
                 (QJsonObject{{u"email"_s, u"guest@tavora.local"_s},
                              {u"code"_s, u"246810"_s},
                              {u"password"_s, u"fresh1"_s},
                              {u"re-password"_s, u"fresh1"_s}}));
        QCOMPARE(shell.path(), QStringLiteral("/home"));
        // All three levels are gone: neither the recovery page nor the register page can be
        // reached by going back.
        QCOMPARE(shell.router.depth(), 1);
        QCOMPARE(currentPage(), toString(PageNameEnum::home));
        QVERIFY(storedToken().startsWith(QStringLiteral("tv")));
    }

    // For review by eye: TAVORA_AUTH_SCREENSHOTS=<folder> saves both pages there.
    void savePagesForReview()
    {
        // Without the variable the test counts as skipped, not as failed. The folder has to exist
        // already, since saving a picture does not create one.
        const QString folder = qEnvironmentVariable("TAVORA_AUTH_SCREENSHOTS");
        if (folder.isEmpty())
            QSKIP("TAVORA_AUTH_SCREENSHOTS not set");
        Shell shell;
        RegisterPage* page = shell.registerPage();
        QVERIFY(QTest::qWaitForWindowExposed(&shell.window));
        page->grab().save(folder + u"/register-sign-in.png"_s);
        page->registerTab()->click();
        fill(page, u"sara"_s, u"sara@tavora.local"_s, u"secret"_s, QString());
        // Setting the field alone changes nothing on screen; render() applies it. The busy look is
        // thus shown without sending a request.
        page->googleBusy = true;
        page->render();
        QTest::qWait(300); // the loading cross-fade
        page->grab().save(folder + u"/register-registration.png"_s);
        // The busy state is undone before the recovery page is opened, so the page is not left
        // looking as if a request were under way.
        page->googleBusy = false;
        page->render();
        page->openForgotPassword();
        ForgotPasswordPage* recovery = shell.forgotPage();
        QTest::qWait(50);
        recovery->grab().save(folder + u"/forgot-password-email.png"_s);
        // Jumps to the second stage without a code being requested from the service; render() then
        // swaps the fields.
        recovery->askingEmail = false;
        recovery->render();
        recovery->grab().save(folder + u"/forgot-password-code.png"_s);
    }

    // Opens the page by calling openForgotPassword(), since the recovery test already covers the
    // link. Going back must remove one level only, from 3 to 2, and uncover the register page.
    void recoveryHeaderClosesThePage()
    {
        Shell shell;
        shell.registerPage()->openForgotPassword();
        ForgotPasswordPage* page = shell.forgotPage();
        QVERIFY(page);
        page->header()->backButton()->click();
        QCOMPARE(shell.path(), QStringLiteral("/register"));
        QCOMPARE(shell.router.depth(), 2);
    }
};

// The class with Q_OBJECT is declared in this .cpp, so the moc output has to be included after it;
// without that the test does not link.
QTEST_MAIN(RegisterPageTest)
#include "register_page_test.moc"
