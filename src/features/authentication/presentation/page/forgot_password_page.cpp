/*
 * Runs password recovery as one page with two stages. The widgets of both stages are created once,
 * and render() shows those of the current stage by reading askingEmail and submitting. A press of
 * the button or Enter in an input reaches submit(), which checks the text and starts sendCode() or
 * changePassword(). Both coroutines set submitting, await the repository, make sure the page still
 * exists, and then update the flags, render and emit submitFinished(). A code that was sent moves
 * the page to stage 2, and a changed password leads to the home page.
 */
#include "features/authentication/presentation/page/forgot_password_page.h"

#include "features/authentication/presentation/widgets/auth_widgets.h"
#include "features/authentication/repositories/auth_repository.h"
#include "widgets/common.h"
#include "widgets/input_widget/input_widget.h"

#include <QDebug>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

using namespace tavora::style;
using namespace tavora::widgets;
using namespace tavora::app;

namespace tavora::auth {

namespace {

constexpr int marginDown = 12;
constexpr int stageTwoGap = 8;

} // namespace

ForgotPasswordPage::ForgotPasswordPage(AuthRepository& repository, PageProvider& pages, QWidget* parent)
    : QWidget(parent)
    , m_repository(repository)
    , m_pages(pages)
{
    // build() has to come first: render() dereferences the widget pointers, which are null until
    // then.
    build();
    render();
}

void ForgotPasswordPage::build()
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, AppColors::black12);
    setPalette(pal);

    // No title, no bottom border; the back button closes the page.
    m_header = appBar(QString(), AppColors::black12, {}, false);

    // The card has no parent yet; it gets one when centredCardPage() adds it to a layout at the
    // end of build().
    auto* card = new AuthCard(marginDown);
    QVBoxLayout* column = card->column();

    auto* title = new QLabel(QStringLiteral("بازیابی رمز عبور"));
    title->setTextFormat(Qt::PlainText);
    title->setFont(bold18Style());
    title->setAlignment(Qt::AlignCenter);
    QPalette titlePalette = title->palette();
    titlePalette.setColor(QPalette::WindowText, AppStyles::textColor);
    title->setPalette(titlePalette);
    column->addWidget(title);
    column->addWidget(line(AppColors::yellow0A, 0, 16));

    // Shared by all the inputs, so Enter does what the button does; submit() picks the action from
    // the stage.
    auto onEnter = [this] { submit(); };
    m_email = authInput(QStringLiteral("ایمیل رو وارد کنید"), false, onEnter);
    m_email->setObjectName(QStringLiteral("email"));
    column->addWidget(m_email);
    m_code = authInput(QStringLiteral("کد ارسالی به ایمیل را وارد کنید"), false, onEnter);
    m_code->setObjectName(QStringLiteral("code"));
    column->addWidget(m_code);
    // Kept as a member, like m_passwordGap, so that render() can hide it with the inputs. Layouts
    // skip hidden widgets, so stage 1 shows no empty strip where stage 2 would be.
    m_codeGap = space(stageTwoGap);
    column->addWidget(m_codeGap);
    m_password = authInput(QStringLiteral("رمزتون رو وارد کنید"), true, onEnter);
    m_password->setObjectName(QStringLiteral("password"));
    column->addWidget(m_password);
    m_passwordGap = space(stageTwoGap);
    column->addWidget(m_passwordGap);
    m_rePassword = authInput(QStringLiteral("تکرار رمزتون رو وارد کنید"), true, onEnter);
    m_rePassword->setObjectName(QStringLiteral("rePassword"));
    column->addWidget(m_rePassword);

    column->addWidget(space(10));
    m_submit = button({.color = AppColors::blueFF,
                       .onTap = [this] { submit(); },
                       .text = QStringLiteral("ارسال کد به ایمیل"),
                       .height = AuthSizes::fieldHeight,
                       .width = AuthSizes::innerWidth});
    column->addWidget(m_submit);
    column->addWidget(space(12));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(directionality(centredCardPage(card, m_header), this));
}

// Derives what is visible, the button's text and its loading state from the two flags alone, so it
// can be called repeatedly. Code that changes a flag has to call it afterwards, or the page keeps
// showing the old state.
void ForgotPasswordPage::render()
{
    // The e-mail input only hides in stage 2: its text is the address the code was sent to.
    m_email->setVisible(askingEmail);
    // A braced list needs a single element type, hence the casts of the input boxes to match the
    // plain QWidget gaps.
    for (QWidget* stageTwo : {static_cast<QWidget*>(m_code), m_codeGap, static_cast<QWidget*>(m_password),
                              m_passwordGap, static_cast<QWidget*>(m_rePassword)})
        stageTwo->setVisible(!askingEmail);
    m_submit->setButtonText(askingEmail ? QStringLiteral("ارسال کد به ایمیل") : QStringLiteral("تغییر رمز عبور"));
    m_submit->setLoading(submitting);
}

void ForgotPasswordPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A widget gets a show event each time it is shown; the flag limits the extra render to the
    // first. The zero timer runs it from the event loop after this handler, and passing `this` as
    // context drops the call if the page is destroyed before then.
    if (!m_firstFrameSeen) {
        m_firstFrameSeen = true;
        QTimer::singleShot(0, this, &ForgotPasswordPage::render);
    }
}

void ForgotPasswordPage::submit()
{
    // Enter in an input calls this directly, so the check is needed even while the button shows
    // its loading indicator.
    if (submitting)
        return;
    const QString email = m_email->text().trimmed();
    if (askingEmail) {
        // An empty address is ignored without a request, and submitFinished() is not emitted in
        // that case.
        if (!email.isEmpty())
            sendCode(email);
        return;
    }
    const QString code = m_code->text().trimmed();
    // RegisterPage trims passwords in the same way, so one set here matches what the sign-in form
    // sends later: " abc " goes out as "abc" from both.
    const QString password = m_password->text().trimmed();
    const QString rePassword = m_rePassword->text().trimmed();
    if (code.isEmpty() || password.isEmpty() || rePassword.isEmpty())
        return;
    changePassword(email, code, password, rePassword);
}

// submit() drops the returned task: a QCoro task starts at once and runs on without being awaited.
// The address is taken by value so that it lives in the coroutine's frame rather than in the
// caller's.
QCoro::Task<> ForgotPasswordPage::sendCode(QString email)
{
    // Turns null if the page is destroyed during the await. After resuming, no member may be
    // touched until it has been checked.
    QPointer<ForgotPasswordPage> self(this);
    submitting = true;
    render();
    bool sent = false;
    try {
        QCoro::Task<bool> request = m_repository.sendSmsEmailForgotPassword(std::move(email));
        sent = co_await request;
    } catch (const std::exception& error) {
        // Nobody awaits this coroutine, so a failure is handled here. `sent` stays false, which
        // keeps stage 1 and frees the button for another try.
        qWarning().noquote() << "asking for a recovery code failed:" << error.what();
    }
    if (!self)
        co_return;
    // Both flags change before the one render(), so stage 2 appears with the button already out of
    // its loading state.
    if (sent)
        askingEmail = false;
    submitting = false;
    render();
    // Follows render() because the code input is hidden until then.
    if (sent)
        m_code->setFocus();
    Q_EMIT submitFinished();
}

QCoro::Task<> ForgotPasswordPage::changePassword(QString email, QString code, QString password, QString rePassword)
{
    QPointer<ForgotPasswordPage> self(this);
    submitting = true;
    render();
    bool changed = false;
    try {
        QCoro::Task<bool> request = m_repository.changePassword(std::move(email), std::move(code), std::move(password),
                                                                std::move(rePassword));
        changed = co_await request;
    } catch (const std::exception& error) {
        qWarning().noquote() << "changing the password failed:" << error.what();
    }
    // If the page was closed during a successful request, the repository has still stored the new
    // token; just the move to the home page is skipped.
    if (!self)
        co_return;
    // On failure the page stays in stage 2 with its text in place, so the viewer can correct it
    // and press again.
    if (changed)
        openHomeSignedIn(m_pages); // signed in with the token that came back
    submitting = false;
    render();
    Q_EMIT submitFinished();
}

} // namespace tavora::auth
