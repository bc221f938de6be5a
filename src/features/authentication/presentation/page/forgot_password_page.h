#pragma once

#include <QCoroTask>
#include <QWidget>

namespace tavora::app {
class PageProvider;
}

namespace tavora::widgets {
class AppBar;
class AppButton;
class InputBox;
} // namespace tavora::widgets

namespace tavora::auth {

class AuthRepository;

// Password recovery by an e-mailed code: stage 1 asks for the e-mail and has the code sent;
// stage 2 takes the code and the new password (twice) for that e-mail, which signs the viewer
// in and opens the home page with a cleared history. The header's back button closes the page.
class ForgotPasswordPage : public QWidget {
    Q_OBJECT
public:
    // Signs in through `repository`; the side menu's current item lives in `pages`.
    ForgotPasswordPage(AuthRepository& repository, app::PageProvider& pages, QWidget* parent = nullptr);

    bool askingEmail = true; // false: stage 2 (code and new password)
    bool submitting = false; // the button shows its loading indicator

    // The button: stage 1 sends the code, stage 2 changes the password.
    void submit();
    void render();

    [[nodiscard]] widgets::AppBar* header() const { return m_header; }
    [[nodiscard]] widgets::InputBox* emailInput() const { return m_email; }
    [[nodiscard]] widgets::InputBox* codeInput() const { return m_code; }
    [[nodiscard]] widgets::InputBox* passwordInput() const { return m_password; }
    [[nodiscard]] widgets::InputBox* rePasswordInput() const { return m_rePassword; }
    [[nodiscard]] widgets::AppButton* submitButton() const { return m_submit; }

Q_SIGNALS:
    // A press of the button has ended (whatever its result); tests wait on it.
    void submitFinished();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build();
    QCoro::Task<> sendCode(QString email);
    QCoro::Task<> changePassword(QString email, QString code, QString password, QString rePassword);

    AuthRepository& m_repository;
    app::PageProvider& m_pages;
    bool m_firstFrameSeen = false;
    widgets::AppBar* m_header = nullptr;
    widgets::InputBox* m_email = nullptr;
    widgets::InputBox* m_code = nullptr;
    widgets::InputBox* m_password = nullptr;
    widgets::InputBox* m_rePassword = nullptr;
    QWidget* m_codeGap = nullptr;
    QWidget* m_passwordGap = nullptr;
    widgets::AppButton* m_submit = nullptr;
};

} // namespace tavora::auth
