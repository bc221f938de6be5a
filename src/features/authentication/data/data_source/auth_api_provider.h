#pragma once

#include "core/network/http_handler.h"

#include <QCoroTask>

// Builds the sign-in endpoints' bodies and calls the gateway (POST without a token). Typed
// texts are sent with ASCII digits; the Google ID token is sent unchanged.
class AuthApiProvider {
public:
    QCoro::Task<HttpResponse> login(QString username, QString password);
    QCoro::Task<HttpResponse> register_(QString email, QString username, QString password, QString rePassword);
    QCoro::Task<HttpResponse> loginGoogle(QString token);
    QCoro::Task<HttpResponse> sendSmsEmailForgotPassword(QString email);
    QCoro::Task<HttpResponse> changePassword(QString email, QString code, QString password, QString rePassword);
};
