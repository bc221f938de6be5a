// After a real road through the client (start-up from a settings file, the splash, the home
// page, a title page, sign-in with the demo account and the title page again, signed in), the
// secrets the client holds must be nowhere but in the settings file and the keyring: not in
// the console, not in the test home's config, cache, data or documents, and not in any
// request the service received outside the header each belongs in.
#include "config/router/app_router.h"
#include "config/router/router.h"
#include "core/network/constants.h"
#include "core/network/http_handler.h"
#include "core/settings/app_settings.h"
#include "core/storage/app_data.h"
#include "features/authentication/presentation/page/register_page.h"
#include "features/home/presentation/page/feed_page.h"
#include "features/home/presentation/page/post_details_page/post_details_page.h"
#include "features/home/presentation/widgets/moive_widget.h"
#include "secret_finder.h"
#include "support/dev_service.h"
#include "support/test_paths.h"
#include "ui/app_start.h"
#include "ui/my_app.h"
#include "widgets/button.h"
#include "widgets/input_widget/input_widget.h"

#include <QApplication>
#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

using namespace tavora::auth;
using namespace tavora::home;
using namespace tavora::net;
using namespace tavora::routing;
using namespace tavora::settings;
using namespace tavora::shell;
using namespace tavora::storage;

using testsupport::DevService;

namespace {

QStringList& consoleLines()
{
    static QStringList lines;
    return lines;
}

QtMessageHandler previousHandler = nullptr;

// Every console line of the program, kept and still printed.
void keepConsoleLine(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    consoleLines().append(message);
    if (previousHandler)
        previousHandler(type, context, message);
}

QString randomText(const char* prefix)
{
    return QString::fromLatin1(prefix) + QString::number(QRandomGenerator::global()->generate64(), 36) +
           QString::number(QRandomGenerator::global()->generate64(), 36);
}

// The test home of scripts/test.sh (build/test-home); a home of its own inside the build
// folder when the test runs by itself, never the user's.
void useTestHome()
{
    const QString build = QDir::cleanPath(testsupport::buildDir());
    if (QDir::cleanPath(qEnvironmentVariable("HOME")).startsWith(build + u'/'))
        return;
    const QString home = build + QStringLiteral("/secrets-scan-home");
    QDir(home).removeRecursively();
    const std::pair<const char*, const char*> places[] = {
        {"HOME", "home"}, {"XDG_CONFIG_HOME", "config"}, {"XDG_CACHE_HOME", "cache"}, {"XDG_DATA_HOME", "data"}};
    for (const auto& [variable, folder] : places) {
        QDir().mkpath(home + u'/' + QLatin1String(folder));
        qputenv(variable, QFile::encodeName(home + u'/' + QLatin1String(folder)));
    }
}

QString envFolder(const char* variable, const QString& fallback)
{
    const QString value = qEnvironmentVariable(variable);
    return QDir::cleanPath(value.isEmpty() ? fallback : value);
}

} // namespace

class SecretsScanE2ETest : public QObject {
    Q_OBJECT
private:
    DevService service{DevService::Config{.gatePass = randomText("gate-"), .decoy = false}};
    QString settingsPath;
    AppSettings written;
    std::unique_ptr<MainWindow> window;

    QStringList homeFolders() const
    {
        const QString home = envFolder("HOME", QDir::homePath());
        return {home, envFolder("XDG_CONFIG_HOME", home + QStringLiteral("/.config")),
                envFolder("XDG_CACHE_HOME", home + QStringLiteral("/.cache")),
                envFolder("XDG_DATA_HOME", home + QStringLiteral("/.local/share")),
                QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)};
    }

    // The settings file and the keyring: the two places the secrets belong.
    QStringList allowedPlaces() const
    {
        const QString home = envFolder("HOME", QDir::homePath());
        return {settingsPath,
                envFolder("XDG_DATA_HOME", home + QStringLiteral("/.local/share")) + QStringLiteral("/keyrings")};
    }

    QList<secretscan::Secret> secrets(const QString& token) const
    {
        const HostCandidate& candidate = written.candidates.front();
        return {{QStringLiteral("gate pass"), {written.gatePass.toUtf8()}},
                {QStringLiteral("Google client secret"), {written.googleClientSecret.toUtf8()}},
                {QStringLiteral("access token"), {token.toUtf8()}},
                secretscan::pemKey(QStringLiteral("client private key"), candidate.privateKey.toUtf8())};
    }

    QStringList scan(const QString& token, int* filesScanned = nullptr)
    {
        const QList<secretscan::Secret> all = secrets(token);
        QStringList hits = secretscan::searchLines(all, consoleLines());
        hits += secretscan::searchFiles(all, homeFolders(), allowedPlaces(), filesScanned);
        hits += secretscan::searchRequests(all, service.requests(),
                                           {{QStringLiteral("x-gate-pass"), written.gatePass},
                                            {QStringLiteral("authorization"), QStringLiteral("Bearer ") + token}});
        return hits;
    }

    template <class Page> Page* currentPageAs() const
    {
        return qobject_cast<Page*>(window->root().router().currentPage());
    }

    // Opens a title's page and waits until its details are shown.
    bool openTitle(qint64 id)
    {
        nextRoute(QStringLiteral("/movie-details"), QVariant(id));
        if (!QTest::qWaitFor([&] { return currentRoute() == QStringLiteral("/movie-details"); }, 5000))
            return false;
        return QTest::qWaitFor(
            [&] {
                auto* page = currentPageAs<PostDetailsPage>();
                return page && page->details && !page->loading;
            },
            15000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        useTestHome();
        QVERIFY2(service.start(), qPrintable(service.errorString()));

        // The settings file as a viewer's machine has it, read by the real start-up.
        const QString client = QStringLiteral("client-2");
        QJsonObject candidate{
            {QStringLiteral("host"), service.host()},
            {QStringLiteral("privateKey"), QString::fromLatin1(testsupport::readPem(client + QStringLiteral(".key")))},
            {QStringLiteral("caCertificate"), QString::fromLatin1(testsupport::readPem(QStringLiteral("ca.pem")))}};
        candidate.insert(QStringLiteral("certificateChain"),
                         QString(QString::fromLatin1(testsupport::readPem(client + QStringLiteral(".pem"))) +
                                 candidate.value(QStringLiteral("privateKey")).toString()));
        const QJsonObject settings{{QStringLiteral("candidates"), QJsonArray{candidate}},
                                   {QStringLiteral("probeHost"), QStringLiteral("localhost")},
                                   {QStringLiteral("ingressMarker"), service.config().marker},
                                   {QStringLiteral("gatePass"), service.config().gatePass},
                                   {QStringLiteral("googleClientId"), QStringLiteral("tavora-desktop.apps.example")},
                                   {QStringLiteral("googleClientSecret"), randomText("google-secret-")}};
        const QString configDir = envFolder("XDG_CONFIG_HOME", QDir::homePath() + QStringLiteral("/.config"));
        settingsPath = configDir + QStringLiteral("/tavora-secrets-scan/settings.json");
        QVERIFY(QDir().mkpath(QFileInfo(settingsPath).path()));
        QFile file(settingsPath);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        file.write(QJsonDocument(settings).toJson());
        file.close();
        qputenv("TAVORA_SETTINGS", QFile::encodeName(settingsPath));

        previousHandler = qInstallMessageHandler(keepConsoleLine);
        prepareApplication(*qApp);
        QVERIFY2(appSettingsError().isEmpty(), qPrintable(appSettingsError()));
        written = appSettings();
        QCoro::waitFor(AppData::saveAccessToken(QString()));
    }

    void cleanupTestCase()
    {
        window.reset();
        QCoro::waitFor(AppData::saveAccessToken(QString()));
        qInstallMessageHandler(previousHandler);
    }

    void roadLeavesNoSecretOutsideSettingsAndKeyring()
    {
        window = std::make_unique<MainWindow>();
        window->show();
        QTRY_COMPARE_WITH_TIMEOUT(currentRoute(), QStringLiteral("/home"), 20000);
        // The window's icon, which start-up leaves until after the first frame, has come.
        QVERIFY(!QApplication::windowIcon().isNull());

        // Home: the first film of the feed, then its page, signed out.
        auto* feed = currentPageAs<FeedPage>();
        QVERIFY(feed);
        std::optional<qint64> filmId;
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                     for (MoiveWidget* w : feed->findChildren<MoiveWidget*>()) {
                                         for (const Post& post : w->section().posts) {
                                             if (post.post_type == QStringLiteral("movies") && post.id && !filmId)
                                                 filmId = post.id;
                                         }
                                     }
                                     return filmId.has_value();
                                 }()),
                                 20000);
        QVERIFY(openTitle(*filmId));

        // Sign-in with the demo account, typed into the sign-in page.
        nextRoute(QStringLiteral("/register"));
        QTRY_VERIFY_WITH_TIMEOUT(currentPageAs<RegisterPage>(), 5000);
        auto* signIn = currentPageAs<RegisterPage>();
        signIn->setSignInMode(true);
        signIn->userNameInput()->setText(QStringLiteral("demo"));
        signIn->passwordInput()->setText(QStringLiteral("demo1234"));
        QSignalSpy finished(signIn, &RegisterPage::submitFinished);
        signIn->submitButton()->click();
        QVERIFY(finished.wait(20000));
        QTRY_COMPARE_WITH_TIMEOUT(currentRoute(), QStringLiteral("/home"), 5000);
        const QString token = QCoro::waitFor(AppData::getAccessToken());
        QVERIFY(!token.isEmpty());

        // The title again, signed in: the visit and the user's state go with the token.
        QVERIFY(openTitle(*filmId));
        QTest::qWait(1500); // pictures reach the disk cache, fire-and-forget writes end
        QVERIFY(!service.requests().isEmpty());

        int files = 0;
        const QStringList hits = scan(token, &files);
        QVERIFY2(hits.isEmpty(), qPrintable(hits.join(u'\n')));
        QVERIFY(files > 0);
    }

    // The scan finds a secret in each place it looks: a console line, a file in the cache
    // folder and a request's address (sent through the gateway the road set up). Otherwise a
    // clean road would prove nothing.
    void scanFindsPlantedSecrets()
    {
        const QString canary = randomText("canary-");
        int files = 0;
        QVERIFY(scan(canary, &files).isEmpty());
        QVERIFY2(files > 0, "the test home holds no files: the scan looks in the wrong place");

        qWarning().noquote() << "planted:" << canary;
        const QString cacheFile = envFolder("XDG_CACHE_HOME", QDir::homePath() + QStringLiteral("/.cache")) +
                                  QStringLiteral("/planted-secret.txt");
        QFile file(cacheFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("x=" + canary.toUtf8());
        file.close();
        QCoro::waitFor(httpGet(Constants::baseUrl() + QStringLiteral("/get-mazmon?planted=") + canary));

        const QString found = scan(canary).join(u'\n');
        QFile::remove(cacheFile);
        consoleLines().clear();
        service.clearRequests();
        QVERIFY2(found.contains(QStringLiteral("access token in console line")), qPrintable(found));
        QVERIFY2(found.contains(QStringLiteral("access token in file ") + cacheFile), qPrintable(found));
        QVERIFY2(found.contains(QStringLiteral("access token in the request GET /wp-json/api/v1/get-mazmon")),
                 qPrintable(found));
    }
};

QTEST_MAIN(SecretsScanE2ETest)
#include "secrets_scan_e2e_test.moc"
