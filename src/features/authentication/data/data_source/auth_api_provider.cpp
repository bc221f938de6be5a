/*
 * Turns the sign-in forms into JSON bodies and posts them to the service. Each method normalises
 * the digits of typed texts, builds its body with textBody() and returns the task of servicePost()
 * directly, so the caller awaits the request itself and gets its response. Nothing is validated
 * here: empty texts and differing passwords are sent as they are.
 */
#include "features/authentication/data/data_source/auth_api_provider.h"

#include "core/network/service_request.h"
#include "features/authentication/data/data_source/digits.h"

#include <initializer_list>
#include <utility>

using namespace tavora::net;

namespace tavora::auth {

// Each operation builds its body and returns the gateway's task (service_request.h).

namespace {

using Json = nlohmann::ordered_json;

// A body of texts in the given order.
Json textBody(std::initializer_list<std::pair<const char*, QString>> fields)
{
    // The ordered JSON type keeps the fields in insertion order, where the plain one would sort
    // them by key. Texts are stored as UTF-8, and a repeated key would overwrite the earlier
    // value.
    Json body = Json::object();
    for (const auto& [key, value] : fields)
        body[key] = value.toStdString();
    return body;
}

} // namespace

QCoro::Task<HttpResponse> AuthApiProvider::login(QString username, QString password)
{
    // The password is converted as well, so ۱۲۳ and 123 are the same password. Registration and
    // password change must convert it in the same way, or an account made with one keyboard could
    // not be opened with another.
    Json body = textBody({{"username", toAsciiDigits(username)}, {"password", toAsciiDigits(password)}});
    return servicePost(QStringLiteral("/login-user"), std::move(body));
}

QCoro::Task<HttpResponse> AuthApiProvider::register_(QString email, QString username, QString password,
                                                     QString rePassword)
{
    Json body = textBody({{"email", toAsciiDigits(email)},
                          {"username", toAsciiDigits(username)},
                          {"password", toAsciiDigits(password)},
                          {"re-password", toAsciiDigits(rePassword)}});
    return servicePost(QStringLiteral("/register-user"), std::move(body));
}

QCoro::Task<HttpResponse> AuthApiProvider::loginGoogle(QString token)
{
    // The token is an opaque signed text, so it skips the digit conversion.
    Json body = textBody({{"token", token}});
    return servicePost(QStringLiteral("/login-google"), std::move(body));
}

QCoro::Task<HttpResponse> AuthApiProvider::sendSmsEmailForgotPassword(QString email)
{
    Json body = textBody({{"email", toAsciiDigits(email)}});
    return servicePost(QStringLiteral("/send-sms-email"), std::move(body));
}

QCoro::Task<HttpResponse> AuthApiProvider::changePassword(QString email, QString code, QString password,
                                                          QString rePassword)
{
    Json body = textBody({{"email", toAsciiDigits(email)},
                          {"code", toAsciiDigits(code)},
                          {"password", toAsciiDigits(password)},
                          {"re-password", toAsciiDigits(rePassword)}});
    return servicePost(QStringLiteral("/change-password-email"), std::move(body));
}

} // namespace tavora::auth
