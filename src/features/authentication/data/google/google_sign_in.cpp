#include "features/authentication/data/google/google_sign_in.h"

#include "core/settings/app_settings.h"
#include "core/style/app_colors.h"
#include "core/utils/external_links.h"
#include "core/utils/user_message.h"
#include "features/authentication/data/google/pkce.h"

#include <QCoreApplication>
#include <QCoroSignal>
#include <QDebug>
#include <QHostAddress>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QOAuth2AuthorizationCodeFlow>
#include <QOAuthHttpServerReplyHandler>

using namespace tavora::app;
using namespace tavora::settings;
using namespace tavora::style;

namespace tavora::auth {

// Keeps the reply of the token exchange, so that a flow that ends while it is under way can
// abort it (a late answer must never complete a later flow).
class TokenExchangeNetwork : public QNetworkAccessManager {
public:
    using QNetworkAccessManager::QNetworkAccessManager;

    QPointer<QNetworkReply> lastPost;

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request, QIODevice* data) override
    {
        QNetworkReply* reply = QNetworkAccessManager::createRequest(operation, request, data);
        if (operation == PostOperation)
            lastPost = reply;
        return reply;
    }
};

namespace {

using Stage = QAbstractOAuth::Stage;

QString persianNumber(int value)
{
    QLocale persian(QLocale::Persian, QLocale::Iran);
    persian.setNumberOptions(QLocale::OmitGroupSeparator);
    return persian.toString(value);
}

// A value of the redirect's query, decoded the way the flow itself reads it.
QString redirectValue(const QVariantMap& values, const char* key)
{
    return QUrl::fromPercentEncoding(values.value(QString::fromLatin1(key)).toString().toUtf8());
}

} // namespace

const QUrl GoogleSignInConfig::googleAuthorizationUrl(QStringLiteral("https://accounts.google.com/o/oauth2/v2/auth"));
const QUrl GoogleSignInConfig::googleTokenUrl(QStringLiteral("https://oauth2.googleapis.com/token"));

GoogleSignInConfig GoogleSignInConfig::fromSettings(const AppSettings& settings)
{
    GoogleSignInConfig config;
    config.clientId = settings.googleClientId;
    config.clientSecret = settings.googleClientSecret;
    config.authorizationUrl = settings.googleAuthorizationUrl.isEmpty() ? googleAuthorizationUrl
                                                                        : QUrl(settings.googleAuthorizationUrl);
    config.tokenUrl = settings.googleTokenUrl.isEmpty() ? googleTokenUrl : QUrl(settings.googleTokenUrl);
    return config;
}

GoogleSignIn::GoogleSignIn(GoogleSignInConfig config, QObject* parent)
    : QObject(parent)
    , m_config(std::move(config))
    , m_openBrowser([](const QUrl& address) { return openExternalLink(address, ExternalSchemes::web); })
{
    // Google's endpoints are reached without the service's client certificate or headers.
    m_network = new TokenExchangeNetwork(this);
    m_flow = new QOAuth2AuthorizationCodeFlow(m_network, this);
    m_flow->setClientIdentifier(m_config.clientId);
    m_flow->setClientIdentifierSharedKey(m_config.clientSecret);
    m_flow->setAuthorizationUrl(m_config.authorizationUrl);
    m_flow->setAccessTokenUrl(m_config.tokenUrl);
    m_flow->setScope(QStringLiteral("openid profile email"));
    // Qt 6.4 has no PKCE of its own: the challenge goes with the authorization request and
    // the verifier with the code exchange.
    m_flow->setModifyParametersFunction([this](Stage stage, QMultiMap<QString, QVariant>* parameters) {
        if (stage == Stage::RequestingAuthorization) {
            parameters->insert(QStringLiteral("code_challenge"), pkce::codeChallenge(m_codeVerifier));
            parameters->insert(QStringLiteral("code_challenge_method"), QStringLiteral("S256"));
        } else if (stage == Stage::RequestingAccessToken) {
            // Qt 6.4 encodes a code that came percent-encoded in the redirect a second time
            // ("4/..." reaches the token endpoint as "4%252F..."): the code goes as it was
            // received, encoded once like the other values.
            parameters->remove(QStringLiteral("code"));
            parameters->insert(QStringLiteral("code"), QString::fromLatin1(QUrl::toPercentEncoding(m_code)));
            parameters->insert(QStringLiteral("code_verifier"), m_codeVerifier);
        }
    });

    // The handler starts listening when it is made; it listens again only while a flow waits.
    m_listener = new QOAuthHttpServerReplyHandler(QHostAddress::LocalHost, 0, this);
    m_listener->close();
    m_listener->setCallbackText(QStringLiteral("ورود با گوگل دریافت شد. این صفحه را ببندید و به تاورا برگردید."));
    m_flow->setReplyHandler(m_listener);

    // Connected before the flow's own connections, so these run first.
    connect(m_listener, &QAbstractOAuthReplyHandler::callbackReceived, this, &GoogleSignIn::onRedirect);
    connect(m_listener, &QAbstractOAuthReplyHandler::tokensReceived, this, &GoogleSignIn::onTokenAnswer);
    connect(m_flow, &QAbstractOAuth::authorizeWithBrowser, this, &GoogleSignIn::openBrowser);
    connect(m_flow, &QAbstractOAuth::granted, this, &GoogleSignIn::onGranted);
    connect(m_network, &QNetworkAccessManager::finished, this, &GoogleSignIn::onTokenReplyFinished);

    m_timeout.setSingleShot(true);
    connect(&m_timeout, &QTimer::timeout, this, [this] {
        qInfo().noquote() << "Google sign-in: no answer within" << m_config.timeoutMs << "ms";
        finish(QString());
    });
}

GoogleSignIn::~GoogleSignIn() = default;

bool GoogleSignIn::isListening() const
{
    return m_listener->isListening();
}

void GoogleSignIn::setOpenBrowser(OpenBrowser open)
{
    m_openBrowser = std::move(open);
}

QCoro::Task<std::optional<QString>> GoogleSignIn::signIn()
{
    std::optional<QString> idToken;
    if (!start())
        co_return idToken;
    const std::optional<QString> ended = co_await qCoro(this, &GoogleSignIn::finished);
    if (ended && !ended->isEmpty())
        idToken = *ended;
    co_return idToken;
}

bool GoogleSignIn::start()
{
    if (m_running) {
        // The same flow: its address again, and a new time bound.
        m_timeout.start(m_config.timeoutMs);
        openBrowser(m_authorizationAddress);
        return m_running;
    }
    if (m_config.clientId.isEmpty() || !m_config.authorizationUrl.isValid() || !m_config.tokenUrl.isValid()) {
        qWarning().noquote() << "Google sign-in: no client id or endpoints in the settings";
        showUserMessage(QStringLiteral("ورود با گوگل در تنظیمات برنامه تعریف نشده است."), AppColors::red00);
        return false;
    }
    if (!m_listener->listen(QHostAddress::LocalHost, m_config.port)) {
        qWarning().noquote() << "Google sign-in: cannot listen on 127.0.0.1 port" << m_config.port;
        showUserMessage(QStringLiteral("ورود با گوگل ممکن نشد: درگاه %1 این رایانه در اختیار برنامه دیگری است. "
                                       "آن برنامه را ببندید و دوباره تلاش کنید.")
                            .arg(persianNumber(m_config.port)),
                        AppColors::red00);
        return false;
    }
    m_running = true;
    ++m_generation;
    m_tokenAnswer.clear();
    m_codeVerifier = pkce::makeCodeVerifier();
    // A new state for every flow, and never a refresh: each sign-in goes through the browser.
    m_flow->setState(pkce::makeState());
    m_flow->setRefreshToken(QString());
    m_timeout.start(m_config.timeoutMs);
    m_flow->grant(); // builds the address and asks for the browser (openBrowser)
    return m_running;
}

void GoogleSignIn::openBrowser(const QUrl& address)
{
    if (!m_running)
        return;
    m_authorizationAddress = address;
    if (!m_openBrowser || !m_openBrowser(address)) {
        showUserMessage(QStringLiteral("مرورگر باز نشد؛ لطفاً دوباره تلاش کنید."), AppColors::red00);
        finish(QString());
    }
}

void GoogleSignIn::onRedirect(const QVariantMap& values)
{
    // One redirect per flow: once its code is taken, later calls on the port are ignored.
    if (!m_running || !m_code.isEmpty())
        return;
    const QString state = redirectValue(values, "state");
    const QString code = redirectValue(values, "code");
    const bool hasError = values.contains(QStringLiteral("error"));
    // A request without any of the redirect's fields (the browser asking for an icon) is not
    // the redirect.
    if (state.isEmpty() && code.isEmpty() && !hasError)
        return;
    if (state != m_flow->state()) {
        qWarning().noquote() << "Google sign-in: a redirect with another state was refused";
        finish(QString());
        return;
    }
    if (hasError || code.isEmpty()) {
        qInfo().noquote() << "Google sign-in: the browser flow was declined";
        finish(QString());
        return;
    }
    // The flow goes on to exchange the code (its request names the listener's address, so the
    // listener closes once that request is made); nothing more is expected on the port.
    m_code = code;
    const quint64 generation = m_generation;
    QTimer::singleShot(0, this, [this, generation] {
        if (m_generation == generation)
            m_listener->close();
    });
}

void GoogleSignIn::onTokenAnswer(const QVariantMap& values)
{
    if (m_running)
        m_tokenAnswer = values;
}

void GoogleSignIn::onGranted()
{
    if (!m_running)
        return;
    // Only the token endpoint's own answer counts (never a value that came with the redirect).
    const QString idToken = m_tokenAnswer.value(QStringLiteral("id_token")).toString();
    if (idToken.isEmpty())
        qWarning().noquote() << "Google sign-in: the token answer has no ID token";
    finish(idToken);
}

void GoogleSignIn::onTokenReplyFinished(QNetworkReply* reply)
{
    if (!m_running || reply != m_network->lastPost)
        return;
    // The flow reads the answer right after this; when it did not grant, the exchange failed.
    const quint64 generation = m_generation;
    QTimer::singleShot(0, this, [this, generation] {
        if (m_running && m_generation == generation) {
            qWarning().noquote() << "Google sign-in: the code exchange failed";
            finish(QString());
        }
    });
}

void GoogleSignIn::finish(const QString& idToken)
{
    if (!m_running)
        return;
    m_running = false;
    m_timeout.stop();
    m_listener->close();
    m_codeVerifier.clear();
    m_code.clear();
    m_tokenAnswer.clear();
    m_authorizationAddress.clear();
    m_flow->setToken(QString());
    if (QNetworkReply* pending = m_network->lastPost; pending && pending->isRunning())
        pending->abort();
    Q_EMIT finished(idToken);
}

GoogleSignIn& googleSignIn()
{
    static QPointer<GoogleSignIn> instance;
    if (!instance)
        instance = new GoogleSignIn(GoogleSignInConfig::fromSettings(appSettings()), QCoreApplication::instance());
    return *instance;
}

} // namespace tavora::auth
