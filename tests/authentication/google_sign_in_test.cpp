// Google sign-in end to end: the page starts the browser flow, a test browser follows the
// stand-in's OAuth server (authorization code with PKCE) back to the loopback listener, and
// the ID token reaches "/login-google" unchanged. A redirect with another state, an answer
// without an ID token, an ID token smuggled into the redirect, a declined consent and a busy
// port 8000 each leave the page as it was and send nothing to the service.
#include "auth_fixture.h"
#include "core/settings/app_settings.h"
#include "features/authentication/data/google/google_sign_in.h"
#include "google_browser.h"
#include "widgets/button.h"

#include <QDesktopServices>
#include <QNetworkInterface>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>

using namespace tavora::app;
using namespace tavora::auth;
using namespace tavora::settings;
using namespace tavora::style;
using namespace tavora::widgets;

using namespace authtest;
using namespace Qt::StringLiterals;

namespace {

const QString clientId = u"tavora-test.apps.googleusercontent.com"_s;

bool setOAuthMode(DevService& service, const QString& mode)
{
    QNetworkAccessManager network;
    QNetworkRequest request(service.mediaUrl(u"/__control/oauth"_s));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    std::unique_ptr<QNetworkReply> reply(
        network.post(request, QJsonDocument(QJsonObject{{u"mode"_s, mode}}).toJson(QJsonDocument::Compact)));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    return reply->error() == QNetworkReply::NoError;
}

bool portIsFree(quint16 port)
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, port);
}

} // namespace

class GoogleSignInTest : public QObject {
    Q_OBJECT
    DevService m_service{DevService::Config{.decoy = false}};
    TestBrowser m_browser;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(startService(m_service), qPrintable(m_service.errorString()));
        AppSettings settings = appSettings();
        settings.googleClientId = clientId;
        settings.googleClientSecret = u"test-secret-of-thirty-five-letters"_s;
        settings.googleAuthorizationUrl = m_service.mediaUrl(u"/oauth/authorize"_s).toString();
        settings.googleTokenUrl = m_service.mediaUrl(u"/oauth/token"_s).toString();
        setAppSettings(settings);
        QDesktopServices::setUrlHandler(u"http"_s, &m_browser, "open");
        if (!portIsFree(8000))
            QSKIP("another program holds port 8000 on this machine");
    }

    void init()
    {
        QVERIFY(setOAuthMode(m_service, u"normal"_s));
        m_service.clearFaults();
        m_service.clearRequests();
        m_browser.reset();
        storeToken(QString());
    }

    void cleanupTestCase()
    {
        QDesktopServices::unsetUrlHandler(u"http"_s);
        storeToken(QString());
        setUserMessageSink({});
    }

    void idTokenReachesTheServiceUnchanged()
    {
        Shell shell;
        RegisterPage* page = shell.registerPage();
        QTRY_COMPARE(currentPage(), toString(PageNameEnum::profile));
        m_browser.loginHint = u"نیما۱@tavora.local"_s;
        QSignalSpy finished(page, &RegisterPage::googleFinished);
        page->googleButton()->click();
        // The browser has the address; the page is not busy while the user is there.
        QCOMPARE(m_browser.opened.size(), 1);
        QVERIFY(!page->googleBusy);
        QVERIFY(googleSignIn().isListening());
        QVERIFY(finished.wait(20000));

        const QUrlQuery asked(m_browser.opened.first());
        QCOMPARE(asked.queryItemValue(u"redirect_uri"_s, QUrl::FullyDecoded), u"http://127.0.0.1:8000/"_s);
        QCOMPARE(asked.queryItemValue(u"client_id"_s, QUrl::FullyDecoded), clientId);
        QCOMPARE(asked.queryItemValue(u"response_type"_s), u"code"_s);
        QCOMPARE(asked.queryItemValue(u"scope"_s, QUrl::FullyDecoded), u"openid profile email"_s);
        QCOMPARE(asked.queryItemValue(u"code_challenge_method"_s), u"S256"_s);
        QCOMPARE(asked.queryItemValue(u"code_challenge"_s).size(), 43);
        QVERIFY(!asked.hasQueryItem(u"client_secret"_s));
        QCOMPARE(m_browser.redirectStatus, 200);

        const QList<QJsonObject> sent = received(m_service, u"/login-google"_s);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(lastBodyOf(m_service, u"/login-google"_s),
                 (QJsonObject{{u"token"_s, u"test-google-id-token:نیما۱@tavora.local"_s}}));
        QVERIFY(storedToken().startsWith(u"tv"_s));
        QCOMPARE(shell.path(), u"/home"_s);
        QCOMPARE(shell.router.depth(), 1);
        QCOMPARE(currentPage(), toString(PageNameEnum::home));
        // The listener is gone with the flow.
        QVERIFY(!googleSignIn().isListening());
        QVERIFY(portIsFree(8000));
    }

    void refusedFlowsSendNothing_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("addToRedirect");
        QTest::addColumn<bool>("decline");
        QTest::newRow("redirect with another state") << u"wrong-state"_s << QString() << false;
        QTest::newRow("answer without an ID token") << u"no-id-token"_s << QString() << false;
        // A valid ID token, but in the redirect instead of the token answer: not taken.
        QTest::newRow("ID token only in the redirect")
            << u"no-id-token"_s << u"id_token=test-google-id-token"_s << false;
        QTest::newRow("consent declined") << u"normal"_s << QString() << true;
    }

    void refusedFlowsSendNothing()
    {
        QFETCH(QString, mode);
        QFETCH(QString, addToRedirect);
        QFETCH(bool, decline);
        QVERIFY(setOAuthMode(m_service, mode));
        m_browser.addToRedirect = addToRedirect;
        m_browser.declineConsent = decline;
        storeToken(u"before"_s);
        Shell shell;
        RegisterPage* page = shell.registerPage();
        QTRY_COMPARE(currentPage(), toString(PageNameEnum::profile));
        QSignalSpy finished(page, &RegisterPage::googleFinished);
        page->googleButton()->click();
        QVERIFY(finished.wait(20000));

        QCOMPARE(m_browser.opened.size(), 1);
        QCOMPARE(received(m_service, u"/login-google"_s).size(), 0);
        QCOMPARE(shell.path(), u"/register"_s);
        QCOMPARE(shell.router.depth(), 2);
        QCOMPARE(currentPage(), toString(PageNameEnum::profile));
        QVERIFY(!page->googleBusy);
        QVERIFY(!page->googleButton()->isLoading());
        QCOMPARE(storedToken(), u"before"_s);
        QVERIFY(!googleSignIn().isRunning());
        QVERIFY(!googleSignIn().isListening());
        QVERIFY(portIsFree(8000));
    }

    void busyPortIsToldAndNothingStarts()
    {
        QTcpServer holder;
        QVERIFY(holder.listen(QHostAddress::LocalHost, 8000));
        Shell shell;
        RegisterPage* page = shell.registerPage();
        QSignalSpy finished(page, &RegisterPage::googleFinished);
        page->googleButton()->click();
        QTRY_COMPARE(finished.size(), 1);
        QVERIFY(snackBarQueue().isShowing());
        QVERIFY(snackBarQueue().currentMessage().contains(u"۸۰۰۰"_s));
        QCOMPARE(snackBarQueue().currentColor(), AppColors::red00);
        QVERIFY(m_browser.opened.isEmpty());
        QVERIFY(!googleSignIn().isRunning());
        QVERIFY(!page->googleBusy);
        QCOMPARE(shell.path(), u"/register"_s);
        QCOMPARE(m_service.requests().size(), 0);
    }

    // The flow object itself: a second start opens the same address again; the time bound ends
    // the flow with nothing and releases the port; the listener takes loopback connections only;
    // a browser that cannot be opened ends the flow at once.
    void flowBoundsAndListener()
    {
        GoogleSignInConfig config = GoogleSignInConfig::fromSettings(appSettings());
        config.port = 0; // any free loopback port
        config.timeoutMs = 300;
        GoogleSignIn flow(config);
        QList<QUrl> opened;
        flow.setOpenBrowser([&opened](const QUrl& address) {
            opened.append(address);
            return true;
        });
        QSignalSpy finished(&flow, &GoogleSignIn::finished);
        QVERIFY(flow.start());
        QVERIFY(flow.isListening());
        QVERIFY(flow.start());
        QCOMPARE(opened.size(), 2);
        QCOMPARE(opened[0], opened[1]);
        QCOMPARE(finished.size(), 0);

        const QUrl redirect(QUrlQuery(opened[0]).queryItemValue(u"redirect_uri"_s, QUrl::FullyDecoded));
        QCOMPARE(redirect.host(), u"127.0.0.1"_s);
        const quint16 port = quint16(redirect.port());
        QVERIFY(!portIsFree(port));
        for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
            if (address.isLoopback() || address.protocol() != QAbstractSocket::IPv4Protocol)
                continue;
            QTcpSocket outside;
            outside.connectToHost(address, port);
            QVERIFY2(!outside.waitForConnected(2000), qPrintable(address.toString()));
        }

        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.first().first().toString(), QString());
        QVERIFY(!flow.isRunning());
        QVERIFY(!flow.isListening());
        QVERIFY(portIsFree(port));

        // The next flow has a state of its own.
        QVERIFY(flow.start());
        QCOMPARE(opened.size(), 3);
        QVERIFY(QUrlQuery(opened[2]).queryItemValue(u"state"_s) != QUrlQuery(opened[0]).queryItemValue(u"state"_s));
        QVERIFY(finished.wait(10000));

        // No browser: the flow ends at once, with a message, and stops listening.
        snackBarQueue().clear();
        flow.setOpenBrowser([](const QUrl&) { return false; });
        QVERIFY(!flow.start());
        QVERIFY(!flow.isListening());
        QCOMPARE(finished.size(), 3);
        QCOMPARE(snackBarQueue().currentMessage(), u"مرورگر باز نشد؛ لطفاً دوباره تلاش کنید."_s);
        QCOMPARE(snackBarQueue().currentColor(), AppColors::red00);
    }
};

QTEST_MAIN(GoogleSignInTest)
#include "google_sign_in_test.moc"
