#include "features/authentication/data/data_source/auth_api_provider.h"

#include "config/constants.h"
#include "features/authentication/data/data_source/digits.h"

#include <initializer_list>
#include <utility>

// `co_return co_await` is safe with this compiler; only a local or a temporary is co_returned,
// since QCoro 0.8 moves from any other lvalue (tests/coroutines/co_return_await_test.cpp).

namespace {

using Json = nlohmann::ordered_json;

// A body of texts in the given order.
Json textBody(std::initializer_list<std::pair<const char*, QString>> fields)
{
    Json body = Json::object();
    for (const auto& [key, value] : fields)
        body[key] = value.toStdString();
    return body;
}

QCoro::Task<HttpResponse> post(QString path, Json body)
{
    QString url = Constants::baseUrl() + path;
    QCoro::Task<HttpResponse> pending = httpPost(std::move(url), std::move(body));
    HttpResponse response = co_await pending;
    co_return response;
}

} // namespace

QCoro::Task<HttpResponse> AuthApiProvider::login(QString username, QString password)
{
    Json body = textBody({{"username", toAsciiDigits(username)}, {"password", toAsciiDigits(password)}});
    QCoro::Task<HttpResponse> pending = post(QStringLiteral("/login-user"), std::move(body));
    HttpResponse response = co_await pending;
    co_return response;
}

QCoro::Task<HttpResponse> AuthApiProvider::register_(QString email, QString username, QString password,
                                                     QString rePassword)
{
    Json body = textBody({{"email", toAsciiDigits(email)},
                          {"username", toAsciiDigits(username)},
                          {"password", toAsciiDigits(password)},
                          {"re-password", toAsciiDigits(rePassword)}});
    QCoro::Task<HttpResponse> pending = post(QStringLiteral("/register-user"), std::move(body));
    HttpResponse response = co_await pending;
    co_return response;
}

QCoro::Task<HttpResponse> AuthApiProvider::loginGoogle(QString token)
{
    Json body = textBody({{"token", token}});
    QCoro::Task<HttpResponse> pending = post(QStringLiteral("/login-google"), std::move(body));
    HttpResponse response = co_await pending;
    co_return response;
}

QCoro::Task<HttpResponse> AuthApiProvider::sendSmsEmailForgotPassword(QString email)
{
    Json body = textBody({{"email", toAsciiDigits(email)}});
    QCoro::Task<HttpResponse> pending = post(QStringLiteral("/send-sms-email"), std::move(body));
    HttpResponse response = co_await pending;
    co_return response;
}

QCoro::Task<HttpResponse> AuthApiProvider::changePassword(QString email, QString code, QString password,
                                                          QString rePassword)
{
    Json body = textBody({{"email", toAsciiDigits(email)},
                          {"code", toAsciiDigits(code)},
                          {"password", toAsciiDigits(password)},
                          {"re-password", toAsciiDigits(rePassword)}});
    QCoro::Task<HttpResponse> pending = post(QStringLiteral("/change-password-email"), std::move(body));
    HttpResponse response = co_await pending;
    co_return response;
}
