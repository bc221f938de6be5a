#pragma once

#include "core/network/http_handler.h"

#include <QCoroTask>

namespace tavora::auth {

// Builds the sign-in endpoints' bodies and calls the gateway (POST without a token). Typed
// texts are sent with ASCII digits; the Google ID token is sent unchanged.
class AuthApiProvider {
public:
    QCoro::Task<net::HttpResponse> login(QString username, QString password);
    QCoro::Task<net::HttpResponse> register_(QString email, QString username, QString password, QString rePassword);
    QCoro::Task<net::HttpResponse> loginGoogle(QString token);
    QCoro::Task<net::HttpResponse> sendSmsEmailForgotPassword(QString email);
    QCoro::Task<net::HttpResponse> changePassword(QString email, QString code, QString password, QString rePassword);
};

} // namespace tavora::auth
