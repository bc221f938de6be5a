#pragma once

#include <QCoroTask>
#include <QString>

namespace tavora::storage {

// The access token, kept in the user's Secret Service under "access_token". An empty text
// means nobody is signed in. Where no Secret Service answers, the token lives in memory for
// this run only (one warning says so); it is never written to a plain file nor printed.
class AppData {
public:
    // The stored token, or the empty text when none is stored.
    static QCoro::Task<QString> getAccessToken();
    // Stores `token` (the empty text signs out).
    static QCoro::Task<> saveAccessToken(QString token);

    // True once this run found no Secret Service (the token then lives in memory).
    static bool storeUnavailable();

    // Forgets what this run has read or kept in memory (tests).
    static void resetForTests();
};

} // namespace tavora::storage
