#include "features/authentication/repositories/auth_repository.h"

#include "core/json/json_fields.h"
#include "core/network/http_handler.h"
#include "core/network/repository_call.h"
#include "core/storage/app_data.h"
#include "features/authentication/data/data_source/auth_api_provider.h"

using namespace tavora::json;
using namespace tavora::net;
using namespace tavora::storage;

namespace tavora::auth {

// Sign-in runs under FailurePolicy::TellSignIn, the account operations under TellViewer
// (core/network/repository_call.h): a refusal shows the service's message, any other failure
// our own; either gives nothing.
// Only a local or a temporary is co_returned (tests/coroutines/co_return_await_test.cpp).

namespace {

// The answer's "token" text; a DecodeError when there is none.
QString tokenOf(const HttpResponse& response, const char* what)
{
    if (response.data.is_object()) {
        if (std::optional<QString> token = jsonio::text(jsonio::at(response.data, "token")))
            return *token;
    }
    throw DecodeError(std::string(what) + ": the answer has no \"token\" text");
}

// Stores the answer's token and gives the answer's status.
QCoro::Task<std::optional<int>> storeToken(QCoro::Task<HttpResponse> pending, const char* what)
{
    HttpResponse response = co_await pending;
    const QString token = tokenOf(response, what);
    QCoro::Task<> saving = AppData::saveAccessToken(token);
    co_await saving;
    std::optional<int> status = response.statusCode;
    co_return status;
}

// A request whose answer carries a token: the status, or nothing once the viewer is told why.
QCoro::Task<std::optional<int>> signIn(QCoro::Task<HttpResponse> pending, const char* what, FailurePolicy policy)
{
    return guardedCall(storeToken(std::move(pending), what), policy, what);
}

} // namespace

QCoro::Task<bool> AuthRepository::login(QString username, QString password)
{
    QCoro::Task<std::optional<int>> pending = signIn(apiProvider.login(std::move(username), std::move(password)),
                                                     "/login-user", FailurePolicy::TellSignIn);
    const std::optional<int> status = co_await pending;
    co_return status == 200;
}

QCoro::Task<bool> AuthRepository::loginGoogle(QString token)
{
    QCoro::Task<std::optional<int>> pending = signIn(apiProvider.loginGoogle(std::move(token)), "/login-google",
                                                     FailurePolicy::TellSignIn);
    const std::optional<int> status = co_await pending;
    co_return status == 200;
}

QCoro::Task<bool> AuthRepository::register_(QString email, QString username, QString password, QString rePassword)
{
    QCoro::Task<std::optional<int>> pending = signIn(
        apiProvider.register_(std::move(email), std::move(username), std::move(password), std::move(rePassword)),
        "/register-user", FailurePolicy::TellViewer);
    const std::optional<int> status = co_await pending;
    co_return status.has_value();
}

QCoro::Task<bool> AuthRepository::changePassword(QString email, QString code, QString password, QString rePassword)
{
    QCoro::Task<std::optional<int>> pending = signIn(
        apiProvider.changePassword(std::move(email), std::move(code), std::move(password), std::move(rePassword)),
        "/change-password-email", FailurePolicy::TellViewer);
    const std::optional<int> status = co_await pending;
    co_return status.has_value();
}

QCoro::Task<bool> AuthRepository::sendSmsEmailForgotPassword(QString email)
{
    return acceptedCall(apiProvider.sendSmsEmailForgotPassword(std::move(email)), FailurePolicy::TellViewer,
                        "/send-sms-email");
}

} // namespace tavora::auth
