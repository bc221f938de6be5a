#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <optional>

class QNetworkReply;
class QOAuth2AuthorizationCodeFlow;
class QOAuthHttpServerReplyHandler;

namespace tavora::settings {
struct AppSettings;
} // namespace tavora::settings

namespace tavora::auth {

class TokenExchangeNetwork;

// What the desktop flow needs to know about the OAuth client and Google's endpoints.
struct GoogleSignInConfig {
    QString clientId;
    QString clientSecret;
    QUrl authorizationUrl;
    QUrl tokenUrl;
    quint16 port = 8000;   // the local redirect port, on 127.0.0.1 only
    int timeoutMs = 60000; // how long the browser flow may take

    static const QUrl googleAuthorizationUrl;
    static const QUrl googleTokenUrl;
    // The client and endpoints of the settings; empty addresses mean Google's own.
    static GoogleSignInConfig fromSettings(const settings::AppSettings& settings);
};

// Google sign-in for a desktop program: the authorization-code flow with PKCE (S256) in the
// user's browser, the redirect received by a listener on 127.0.0.1 only, and the code
// exchanged for Google's tokens, of which only the ID token is handed on.
//
// The listener runs only while a flow waits for its redirect and stops as soon as the flow
// ends (a redirect, the time bound, a refusal). A redirect must carry the state this flow
// sent; any other ends the flow with nothing. Tokens, codes and the client secret are never
// logged.
class GoogleSignIn : public QObject {
    Q_OBJECT
public:
    // Hands the authorization address to a browser; false when none could be opened.
    using OpenBrowser = std::function<bool(const QUrl&)>;

    explicit GoogleSignIn(GoogleSignInConfig config, QObject* parent = nullptr);
    ~GoogleSignIn() override;

    // Runs one browser flow and gives the user's ID token, or nothing when the flow was
    // refused, timed out, could not start, or its answer had no ID token. A call while a flow
    // is already waiting opens its address again (the tab may have been closed) and waits for
    // the same flow.
    QCoro::Task<std::optional<QString>> signIn();

    // Starts a flow, or re-opens the waiting one; false when no flow is waiting afterwards.
    bool start();
    [[nodiscard]] bool isRunning() const { return m_running; }
    [[nodiscard]] bool isListening() const;
    [[nodiscard]] const GoogleSignInConfig& config() const { return m_config; }

    // The browser the address goes to (the desktop's default handler unless replaced).
    void setOpenBrowser(OpenBrowser open);

Q_SIGNALS:
    // The flow has ended: the ID token, or the empty text when there is none.
    void finished(const QString& idToken);

private:
    void openBrowser(const QUrl& address);
    void onRedirect(const QVariantMap& values);
    void onTokenAnswer(const QVariantMap& values);
    void onGranted();
    void onTokenReplyFinished(QNetworkReply* reply);
    void finish(const QString& idToken);

    GoogleSignInConfig m_config;
    OpenBrowser m_openBrowser;
    TokenExchangeNetwork* m_network = nullptr;
    QOAuth2AuthorizationCodeFlow* m_flow = nullptr;
    QOAuthHttpServerReplyHandler* m_listener = nullptr;
    QTimer m_timeout;
    bool m_running = false;
    quint64 m_generation = 0;
    QString m_codeVerifier;
    QString m_code; // the authorization code of the redirect, decoded
    QUrl m_authorizationAddress;
    QVariantMap m_tokenAnswer;
};

// The program's one Google sign-in: created from the settings when first used, then kept
// (owned by the application object).
GoogleSignIn& googleSignIn();

} // namespace tavora::auth
