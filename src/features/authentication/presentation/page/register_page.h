#pragma once

#include <QCoroTask>
#include <QWidget>

namespace tavora::app {
class PageProvider;
}

namespace tavora::widgets {
class AppButton;
class InputBox;
} // namespace tavora::widgets

namespace tavora::auth {

class AuthRepository;
class TextLink;

// The combined sign-in and registration page: two mode tabs, the user-name, e-mail and
// password inputs, the submit button, Google sign-in and the link to password recovery.
// Switching modes hides the e-mail and repeated-password inputs but keeps their text. A
// successful sign-in, registration or Google sign-in opens the home page with a cleared
// history. While a request is under way further presses do nothing.
class RegisterPage : public QWidget {
    Q_OBJECT
public:
    // Signs in through `repository`; the side menu's current item lives in `pages`.
    RegisterPage(AuthRepository& repository, app::PageProvider& pages, QWidget* parent = nullptr);

    bool signInMode = true;  // false: registration
    bool submitting = false; // the submit button shows its loading indicator
    bool googleBusy = false; // the Google button shows its loading indicator

    // The tabs: "ورود به حساب" (true) and "ثبت نام" (false).
    void setSignInMode(bool value);
    // The submit button: sign in or register with what was typed.
    void submit();
    // The Google button: the browser flow, then the service's Google sign-in.
    void signInWithGoogle();
    // The recovery link.
    void openForgotPassword();
    void render();

    [[nodiscard]] widgets::InputBox* userNameInput() const { return m_userName; }
    [[nodiscard]] widgets::InputBox* emailInput() const { return m_email; }
    [[nodiscard]] widgets::InputBox* passwordInput() const { return m_password; }
    [[nodiscard]] widgets::InputBox* rePasswordInput() const { return m_rePassword; }
    [[nodiscard]] widgets::AppButton* signInTab() const { return m_signInTab; }
    [[nodiscard]] widgets::AppButton* registerTab() const { return m_registerTab; }
    [[nodiscard]] widgets::AppButton* submitButton() const { return m_submit; }
    [[nodiscard]] widgets::AppButton* googleButton() const { return m_google; }
    [[nodiscard]] TextLink* forgotPasswordLink() const { return m_forgotLink; }

Q_SIGNALS:
    // A submit or a Google sign-in has ended (whatever its result); tests wait on them.
    void submitFinished();
    void googleFinished();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build();
    void onFirstFrame();
    QCoro::Task<> login(QString userName, QString password);
    QCoro::Task<> registerAccount(QString email, QString userName, QString password, QString rePassword);
    QCoro::Task<> runGoogle();

    AuthRepository& m_repository;
    app::PageProvider& m_pages;
    bool m_firstFrameSeen = false;
    bool m_waitingForGoogle = false; // this page awaits a browser flow
    widgets::InputBox* m_userName = nullptr;
    widgets::InputBox* m_email = nullptr;
    widgets::InputBox* m_password = nullptr;
    widgets::InputBox* m_rePassword = nullptr;
    QWidget* m_emailGap = nullptr;
    widgets::AppButton* m_signInTab = nullptr;
    widgets::AppButton* m_registerTab = nullptr;
    widgets::AppButton* m_submit = nullptr;
    widgets::AppButton* m_google = nullptr;
    TextLink* m_forgotLink = nullptr;
    QWidget* m_linkGap = nullptr;
};

} // namespace tavora::auth
