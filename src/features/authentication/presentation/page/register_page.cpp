/*
 * Drives one form with two modes, and a separate Google path beside it. setSignInMode() flips
 * signInMode and render() derives visibility, widths and texts from it. submit() checks the inputs
 * and starts login() or registerAccount(); signInWithGoogle() starts runGoogle(), which first
 * awaits the browser flow for a token and then the repository. submitting and googleBusy mark
 * repository requests and block further presses, whereas m_waitingForGoogle marks the browser part
 * and leaves the form usable. Success on any of the three paths ends in openHomeSignedIn().
 */
#include "features/authentication/presentation/page/register_page.h"

#include "config/router/router.h"
#include "core/provider/page_provider.h"
#include "features/authentication/data/google/google_sign_in.h"
#include "features/authentication/presentation/widgets/auth_widgets.h"
#include "features/authentication/repositories/auth_repository.h"
#include "widgets/common.h"
#include "widgets/input_widget/input_widget.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

using namespace tavora::app;
using namespace tavora::routing;
using namespace tavora::style;
using namespace tavora::widgets;

namespace tavora::auth {

namespace {

constexpr int gap = 10;
constexpr int tabGap = 16;
// The row is 450 - 2 * 30 = 390 wide, so a tab gets (390 - 16) / 2 = 187, and 187 + 16 + 187 fills
// the row exactly.
constexpr int tabWidth = (AuthSizes::innerWidth - tabGap) / 2;
const QString googleIcon = QStringLiteral("assets/images/svg/google.svg");

} // namespace

RegisterPage::RegisterPage(AuthRepository& repository, PageProvider& pages, QWidget* parent)
    : QWidget(parent)
    , m_repository(repository)
    , m_pages(pages)
{
    // render() uses the widgets that build() creates, so the order matters.
    build();
    render();
}

void RegisterPage::build()
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, AppColors::black12);
    setPalette(pal);

    // The card's column has no spacing of its own, so the distances between rows come from
    // explicit space() widgets.
    auto* card = new AuthCard(gap);
    QVBoxLayout* column = card->column();

    // 1. The mode tabs.
    column->addWidget(space(gap));
    auto* tabs = new QHBoxLayout;
    tabs->setContentsMargins(0, 0, 0, 0);
    tabs->setSpacing(tabGap);
    // The starting colours match the default signInMode; the constructor's render() then sets them
    // again together with the text colours.
    m_signInTab = button({.color = AppColors::yellow0A,
                          .onTap = [this] { setSignInMode(true); },
                          .text = QStringLiteral("ورود به حساب"),
                          .height = AuthSizes::fieldHeight,
                          .width = tabWidth});
    m_registerTab = button({.color = AppColors::grey53,
                            .onTap = [this] { setSignInMode(false); },
                            .text = QStringLiteral("ثبت نام"),
                            .height = AuthSizes::fieldHeight,
                            .width = tabWidth});
    tabs->addWidget(m_signInTab);
    tabs->addWidget(m_registerTab);
    column->addLayout(tabs);

    // 2. The accent line.
    column->addWidget(line(AppColors::yellow0A, 0, 16));

    // 3-5. The inputs.
    auto onEnter = [this] { submit(); };
    m_userName = authInput(QStringLiteral("نام کاربری رو وارد کنید"), false, onEnter);
    m_userName->setObjectName(QStringLiteral("userName"));
    column->addWidget(m_userName);
    // Hidden together with the e-mail input, while the gap after that input stays. Registration
    // therefore has a gap on both sides of the e-mail, and sign-in has a single gap between user
    // name and password.
    m_emailGap = space(gap);
    column->addWidget(m_emailGap);
    m_email = authInput(QStringLiteral("ایمیل رو وارد کنید"), false, onEnter);
    m_email->setObjectName(QStringLiteral("email"));
    column->addWidget(m_email);
    column->addWidget(space(gap));
    auto* passwords = new QHBoxLayout;
    passwords->setContentsMargins(0, 0, 0, 0);
    passwords->setSpacing(gap);
    m_password = authInput(QStringLiteral("رمزتون رو وارد کنید"), true, onEnter);
    m_password->setObjectName(QStringLiteral("password"));
    m_rePassword = authInput(QStringLiteral("تکرار رمزتون رو وارد کنید"), true, onEnter);
    m_rePassword->setObjectName(QStringLiteral("rePassword"));
    // The equal stretch matters little: render() gives both inputs fixed widths, and those decide
    // the row.
    passwords->addWidget(m_password, 1);
    passwords->addWidget(m_rePassword, 1);
    column->addLayout(passwords);

    // 6. Submit.
    column->addWidget(space(gap));
    m_submit = button({.color = AppColors::blueFF,
                       .onTap = [this] { submit(); },
                       .text = QStringLiteral("ورود"),
                       .height = AuthSizes::fieldHeight,
                       .width = AuthSizes::innerWidth});
    column->addWidget(m_submit);

    // 7. Google.
    column->addWidget(space(gap));
    m_google = button({.color = AppColors::white,
                       .onTap = [this] { signInWithGoogle(); },
                       .text = QStringLiteral("ورود با گوگل"),
                       .height = AuthSizes::fieldHeight,
                       .width = AuthSizes::innerWidth,
                       .icWidth = 25,
                       .iconPath = googleIcon,
                       .textColor = AppColors::black22});
    column->addWidget(m_google);

    // 8. The recovery link (sign-in mode).
    column->addWidget(space(gap));
    m_forgotLink = new TextLink(QStringLiteral("بازیابی رمز عبور"), bold14Style(), AppColors::green1E,
                                [this] { openForgotPassword(); });
    column->addWidget(m_forgotLink, 0, Qt::AlignHCenter);
    // Hidden with the link in registration mode; the gap above the link is not a member and stays
    // in both modes.
    m_linkGap = space(4);
    column->addWidget(m_linkGap);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(directionality(centredCardPage(card), this));
}

void RegisterPage::render()
{
    // The current tab gets dark text on yellow, the other one white text on grey, so exactly one
    // looks selected.
    const auto paintTab = [](AppButton* tab, bool current) {
        tab->setColor(current ? AppColors::yellow0A : AppColors::grey53);
        tab->setTextColor(current ? AppColors::black22 : AppColors::white);
    };
    paintTab(m_signInTab, signInMode);
    paintTab(m_registerTab, !signInMode);
    // Hidden inputs keep their text for a later switch back.
    m_emailGap->setVisible(!signInMode);
    m_email->setVisible(!signInMode);
    m_rePassword->setVisible(!signInMode);
    // The password alone takes the row; with its repeat the two share it.
    const int passwordWidth = signInMode ? AuthSizes::innerWidth : (AuthSizes::innerWidth - gap) / 2;
    // Sign-in gives the password the full 390. Registration gives (390 - 10) / 2 = 190 to each of
    // the two inputs, and 190 + 10 + 190 is 390 again. Without the change of width the row would
    // stop lining up with the others.
    m_password->setFixedWidth(passwordWidth);
    m_rePassword->setFixedWidth((AuthSizes::innerWidth - gap) / 2);
    m_submit->setButtonText(signInMode ? QStringLiteral("ورود") : QStringLiteral("تکمیل ثبت نام"));
    m_submit->setLoading(submitting);
    m_google->setButtonText(signInMode ? QStringLiteral("ورود با گوگل") : QStringLiteral("ثبت نام با گوگل"));
    m_google->setLoading(googleBusy);
    m_forgotLink->setVisible(signInMode);
    m_linkGap->setVisible(signInMode);
}

void RegisterPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Just the first show marks the menu item; showing the same page again does not. The zero
    // timer defers the call to the event loop, and it is dropped if the page is destroyed first.
    if (!m_firstFrameSeen) {
        m_firstFrameSeen = true;
        QTimer::singleShot(0, this, &RegisterPage::onFirstFrame);
    }
}

void RegisterPage::onFirstFrame()
{
    // The side menu highlights the profile item while this page is open.
    m_pages.currentPage = PageNameEnum::profile;
    // Comes after the assignment so that observers reading currentPage see the new value.
    m_pages.notifyListeners();
}

void RegisterPage::setSignInMode(bool value)
{
    // Switching during a request does not affect it: the coroutines work on their own copies of
    // the text and do not consult the mode when handling the result.
    signInMode = value;
    render();
}

void RegisterPage::openForgotPassword()
{
    nextRoute(QStringLiteral("/forgot-password"));
}

void RegisterPage::submit()
{
    // m_waitingForGoogle is left out on purpose of use: a browser tab that was opened and
    // abandoned must not lock the viewer out of signing in with a password.
    if (submitting || googleBusy)
        return;
    const QString userName = m_userName->text().trimmed();
    const QString password = m_password->text().trimmed();
    if (signInMode) {
        // The e-mail and the repeated password may still hold text from registration mode; sign-in
        // ignores them. These early returns emit no submitFinished().
        if (userName.isEmpty() || password.isEmpty())
            return;
        login(userName, password);
        return;
    }
    const QString rePassword = m_rePassword->text().trimmed();
    if (userName.isEmpty() || password.isEmpty() || rePassword.isEmpty())
        return; // the e-mail is the service's to judge
    // All four arguments are QString, so the compiler would not notice a swap: the e-mail goes
    // first, then the user name.
    registerAccount(m_email->text().trimmed(), userName, password, rePassword);
}

// The returned task is dropped by submit() and the coroutine runs on by itself. Its parameters are
// values because they have to outlive the caller's local strings.
QCoro::Task<> RegisterPage::login(QString userName, QString password)
{
    // Guards the await: the page can be destroyed while the request runs, and `this` must not be
    // used after that.
    QPointer<RegisterPage> self(this);
    submitting = true;
    render();
    bool signedIn = false;
    try {
        QCoro::Task<bool> request = m_repository.login(std::move(userName), std::move(password));
        signedIn = co_await request;
    } catch (const std::exception& error) {
        // Leaves signedIn false and falls through, so the loading state is cleared after an
        // exception as well.
        qWarning().noquote() << "signing in failed:" << error.what();
    }
    if (!self)
        co_return;
    // There is no message for a refusal here, since the repository's guarded call has already told
    // the viewer.
    if (signedIn)
        openHomeSignedIn(m_pages);
    submitting = false;
    render();
    Q_EMIT submitFinished();
}

// Follows the same steps as login(), but the repository judges success differently: registration
// accepts any status that came with a token, while login() requires exactly 200.
QCoro::Task<> RegisterPage::registerAccount(QString email, QString userName, QString password, QString rePassword)
{
    QPointer<RegisterPage> self(this);
    submitting = true;
    render();
    bool registered = false;
    try {
        QCoro::Task<bool> request = m_repository.register_(std::move(email), std::move(userName), std::move(password),
                                                           std::move(rePassword));
        registered = co_await request;
    } catch (const std::exception& error) {
        qWarning().noquote() << "registering failed:" << error.what();
    }
    if (!self)
        co_return;
    // Registration confirms with a message in addition to opening the home page; the two sign-in
    // paths open it without one.
    if (registered) {
        openHomeSignedIn(m_pages);
        showSnackBar(QStringLiteral("ثبت نام شما با موفقیت انجام شد."), AppColors::green1E);
    }
    submitting = false;
    render();
    Q_EMIT submitFinished();
}

void RegisterPage::signInWithGoogle()
{
    // Covers the repository requests. The browser phase is handled separately below, because a
    // press then has a use.
    if (googleBusy || submitting)
        return;
    // The runGoogle() that is already waiting remains the one to receive the result, so a second
    // one is not started.
    if (m_waitingForGoogle) {
        // The browser tab may have been closed: the same flow opens it again.
        googleSignIn().start();
        return;
    }
    runGoogle();
}

// Moves through three states: m_waitingForGoogle while the browser flow runs, googleBusy while the
// repository exchanges the token, then neither. The page can disappear during either await, so
// `self` is checked after both.
QCoro::Task<> RegisterPage::runGoogle()
{
    QPointer<RegisterPage> self(this);
    // The page is not marked busy while the browser flow runs.
    m_waitingForGoogle = true;
    // Stays empty when the flow throws as well as when it yields no token; both cases end below
    // without a repository request.
    std::optional<QString> idToken;
    try {
        QCoro::Task<std::optional<QString>> flow = googleSignIn().signIn();
        idToken = co_await flow;
    } catch (const std::exception& error) {
        qWarning().noquote() << "Google sign-in failed:" << error.what();
    }
    if (!self)
        co_return;
    // Has to be cleared before the early exit. Left set, the next press would merely call start()
    // again, with no coroutine here waiting for the result.
    m_waitingForGoogle = false;
    if (!idToken) {
        // Ending without a token also counts as finished, so code waiting on the signal is
        // released.
        Q_EMIT googleFinished();
        co_return;
    }
    // From here until the answer arrives, presses of both the submit and the Google button are
    // ignored.
    googleBusy = true;
    render();
    bool signedIn = false;
    try {
        QCoro::Task<bool> request = m_repository.loginGoogle(*idToken);
        signedIn = co_await request;
    } catch (const std::exception& error) {
        qWarning().noquote() << "signing in with Google failed:" << error.what();
    }
    if (!self)
        co_return;
    // A refused token leaves the page open with both flags cleared, and the next press begins a
    // new browser flow.
    if (signedIn)
        openHomeSignedIn(m_pages);
    googleBusy = false;
    render();
    Q_EMIT googleFinished();
}

} // namespace tavora::auth
