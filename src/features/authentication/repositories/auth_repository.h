#pragma once

#include <QCoroTask>
#include <QString>

namespace tavora::auth {

class AuthApiProvider;

// Sign-in, registration and password recovery. A successful answer's "token" becomes the
// stored access token. A refusal is told to the viewer (the service's "message") and gives
// false; so does an answer without a token or one that never completes, with a message of ours
// (FailurePolicy::TellSignIn and TellViewer, core/network/repository_call.h).
class AuthRepository {
public:
    explicit AuthRepository(AuthApiProvider& provider)
        : apiProvider(provider)
    {
    }

    // True only for a status of exactly 200; the token of any successful answer is stored.
    QCoro::Task<bool> login(QString username, QString password);
    QCoro::Task<bool> loginGoogle(QString token);
    // `register` is a C++ keyword, hence the underscore.
    QCoro::Task<bool> register_(QString email, QString username, QString password, QString rePassword);
    QCoro::Task<bool> changePassword(QString email, QString code, QString password, QString rePassword);
    // Asks the service to e-mail a recovery code.
    QCoro::Task<bool> sendSmsEmailForgotPassword(QString email);

    AuthApiProvider& apiProvider;
};

} // namespace tavora::auth
