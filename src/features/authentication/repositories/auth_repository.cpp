#include "features/authentication/repositories/auth_repository.h"

#include "config/app_colors.h"
#include "core/json/json_fields.h"
#include "core/network/failure_message.h"
#include "core/network/http_handler.h"
#include "core/storage/app_data.h"
#include "core/utils/user_message.h"
#include "features/authentication/data/data_source/auth_api_provider.h"

#include <QDebug>

// `co_return co_await` is safe with this compiler; only a local or a temporary is co_returned,
// since QCoro 0.8 moves from any other lvalue (tests/coroutines/co_return_await_test.cpp).

namespace {

// How an operation tells the viewer about a refusal.
enum class Refusal {
    SignIn,  // the service's message on red00, or our own text when it sent none
    Account, // the service's message on red, or an empty bar when it sent none
};

const QString& unexpectedError()
{
    static const QString text = QStringLiteral("خطای غیر منتظره ایی رخ داده!");
    return text;
}

void tellRefusal(const ServiceFailure& failure, Refusal kind)
{
    const std::optional<QString> message = failureMessage(failure);
    if (kind == Refusal::SignIn)
        showUserMessage(message.value_or(unexpectedError()), AppColors::red00);
    else
        showUserMessage(message.value_or(QString()), AppColors::red);
}

// No usable answer: the overall time-out, or a success without a token.
void tellNoAnswer(const char* what, const std::exception& error, Refusal kind)
{
    qWarning().noquote() << what << "failed:" << error.what();
    showUserMessage(QStringLiteral("پاسخ درستی از سرویس نرسید؛ لطفاً دوباره تلاش کنید."),
                    kind == Refusal::SignIn ? AppColors::red00 : AppColors::red);
}

// The answer's "token" text; a DecodeError when there is none.
QString tokenOf(const HttpResponse& response, const char* what)
{
    if (response.data.is_object()) {
        if (std::optional<QString> token = jsonio::text(jsonio::at(response.data, "token")))
            return *token;
    }
    throw DecodeError(std::string(what) + ": the answer has no \"token\" text");
}

// Runs a request whose answer carries a token: stores it and gives the status, or tells the
// viewer and gives nothing.
QCoro::Task<std::optional<int>> signIn(QCoro::Task<HttpResponse> pending, const char* what, Refusal kind)
{
    try {
        HttpResponse response = co_await pending;
        const QString token = tokenOf(response, what);
        QCoro::Task<> saving = AppData::saveAccessToken(token);
        co_await saving;
        std::optional<int> status = response.statusCode;
        co_return status;
    } catch (const ServiceFailure& failure) {
        tellRefusal(failure, kind);
    } catch (const std::exception& error) {
        tellNoAnswer(what, error, kind);
    }
    co_return std::nullopt;
}

} // namespace

QCoro::Task<bool> AuthRepository::login(QString username, QString password)
{
    QCoro::Task<std::optional<int>> pending =
        signIn(apiProvider.login(std::move(username), std::move(password)), "/login-user", Refusal::SignIn);
    const std::optional<int> status = co_await pending;
    co_return status == 200;
}

QCoro::Task<bool> AuthRepository::loginGoogle(QString token)
{
    QCoro::Task<std::optional<int>> pending =
        signIn(apiProvider.loginGoogle(std::move(token)), "/login-google", Refusal::SignIn);
    const std::optional<int> status = co_await pending;
    co_return status == 200;
}

QCoro::Task<bool> AuthRepository::register_(QString email, QString username, QString password, QString rePassword)
{
    QCoro::Task<std::optional<int>> pending =
        signIn(apiProvider.register_(std::move(email), std::move(username), std::move(password), std::move(rePassword)),
               "/register-user", Refusal::Account);
    const std::optional<int> status = co_await pending;
    co_return status.has_value();
}

QCoro::Task<bool> AuthRepository::changePassword(QString email, QString code, QString password, QString rePassword)
{
    QCoro::Task<std::optional<int>> pending =
        signIn(apiProvider.changePassword(std::move(email), std::move(code), std::move(password),
                                          std::move(rePassword)),
               "/change-password-email", Refusal::Account);
    const std::optional<int> status = co_await pending;
    co_return status.has_value();
}

QCoro::Task<bool> AuthRepository::sendSmsEmailForgotPassword(QString email)
{
    try {
        QCoro::Task<HttpResponse> pending = apiProvider.sendSmsEmailForgotPassword(std::move(email));
        HttpResponse response = co_await pending;
        Q_UNUSED(response);
        co_return true;
    } catch (const ServiceFailure& failure) {
        tellRefusal(failure, Refusal::Account);
    } catch (const std::exception& error) {
        tellNoAnswer("/send-sms-email", error, Refusal::Account);
    }
    co_return false;
}
