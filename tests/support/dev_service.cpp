/*
 * Runs the development service as a child process and gives tests its addresses, its TLS files and
 * control over it. start() launches the program with ports of the system's choosing and reads the
 * real numbers from its first output line; the address methods are meaningful only after that
 * succeeds. Faults, the request log and the statistics all go through control(), which talks plain
 * HTTP to the media port and so needs no certificate. The destructor stops the process.
 */
#include "support/dev_service.h"

#include "support/test_paths.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslKey>
#include <QTimer>

#include <memory>

namespace testsupport {
namespace {

// A variable that is set but empty counts as unset, so it cannot blank out a path.
QString fromEnvOr(const char* variable, const QString& fallback)
{
    const auto value = qEnvironmentVariable(variable);
    return value.isEmpty() ? fallback : value;
}

} // namespace

QString certsDir()
{
    return fromEnvOr("TAVORA_TEST_CERTS", sourceDir() + QStringLiteral("/.local/certs"));
}

QString certPath(const QString& fileName)
{
    return certsDir() + u'/' + fileName;
}

// A file that cannot be opened gives empty bytes and no error, so a missing certificate shows up
// only where the bytes are used.
QByteArray readPem(const QString& fileName)
{
    QFile file(certPath(fileName));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QSslConfiguration clientTls(const QString& clientName)
{
    auto tls = QSslConfiguration::defaultConfiguration();
    // Added to the default authorities, not put in their place, so the service's certificate can
    // be verified. With an empty client name the configuration stops here and presents no client
    // certificate.
    tls.addCaCertificates(QSslCertificate::fromData(readPem(QStringLiteral("ca.pem"))));
    if (!clientName.isEmpty()) {
        tls.setLocalCertificate(QSslCertificate(readPem(clientName + QStringLiteral(".pem"))));
        tls.setPrivateKey(QSslKey(readPem(clientName + QStringLiteral(".key")), QSsl::Rsa));
    }
    return tls;
}

QString mediaDir()
{
    return fromEnvOr("TAVORA_MEDIA_DIR", sourceDir() + QStringLiteral("/.local/media"));
}

DevService::DevService()
    : DevService(Config{})
{
}

DevService::DevService(Config config)
    : config_(std::move(config))
{
    // Stdout carries the ports line; the service's complaints go to the test's stderr.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

DevService::~DevService()
{
    if (process_.state() == QProcess::NotRunning)
        return;
    // Asks politely first and kills only after five seconds, so teardown takes about seven seconds
    // at worst.
    process_.terminate();
    if (!process_.waitForFinished(5000)) {
        process_.kill();
        process_.waitForFinished(2000);
    }
}

bool DevService::start()
{
    const auto program = fromEnvOr("TAVORA_DEV_SERVICE",
                                   buildDir() + QStringLiteral("/tools/dev_service/tavora-dev-service"));
    const auto dataDir = config_.dataDir.isEmpty() ? sourceDir() + QStringLiteral("/tools/dev_service/fixtures")
                                                   : config_.dataDir;
    // Port 0 lets the system pick a free port, so several tests can run their own service at the
    // same time.
    QStringList arguments = {
        QStringLiteral("--port"),       QStringLiteral("0"),
        QStringLiteral("--media-port"), QStringLiteral("0"),
        QStringLiteral("--cert"),       certPath(QStringLiteral("server.pem")),
        QStringLiteral("--key"),        certPath(QStringLiteral("server.key")),
        QStringLiteral("--ca"),         certPath(QStringLiteral("ca.pem")),
        QStringLiteral("--data"),       dataDir,
        QStringLiteral("--media"),      mediaDir(),
        QStringLiteral("--marker"),     config_.marker,
    };
    if (config_.decoy)
        arguments << QStringLiteral("--decoy-port") << QStringLiteral("0");
    if (!config_.gatePass.isEmpty())
        arguments << QStringLiteral("--gate-pass") << config_.gatePass;
    arguments << config_.extraArguments;

    process_.start(program, arguments);
    if (!process_.waitForStarted(5000)) {
        error_ = QStringLiteral("cannot start %1: %2").arg(program, process_.errorString());
        return false;
    }
    // The first stdout line is {"port":..,"decoyPort":..,"mediaPort":..}, printed once listening.
    const QDeadlineTimer deadline(10000);
    // Loops because output can arrive in pieces, and a round may end with only part of the line
    // read.
    while (!process_.canReadLine()) {
        if (process_.state() == QProcess::NotRunning || deadline.hasExpired() ||
            !process_.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
            error_ = QStringLiteral("the service did not report its ports (exit code %1)").arg(process_.exitCode());
            return false;
        }
    }
    // A line that is not valid JSON gives an empty object, so each port reads as 0 and the check
    // below rejects it.
    const auto ports = QJsonDocument::fromJson(process_.readLine()).object();
    httpsPort_ = ports.value(QStringLiteral("port")).toInt();
    decoyPort_ = ports.value(QStringLiteral("decoyPort")).toInt();
    mediaPort_ = ports.value(QStringLiteral("mediaPort")).toInt();
    // The decoy port is left out of the check, since a decoy is requested only when the
    // configuration asks for one.
    if (httpsPort_ <= 0 || mediaPort_ <= 0) {
        error_ = QStringLiteral("unexpected ports line");
        return false;
    }
    return true;
}

QString DevService::host() const
{
    return QStringLiteral("localhost:%1").arg(httpsPort_);
}

QString DevService::decoyHost() const
{
    return QStringLiteral("localhost:%1").arg(decoyPort_);
}

QString DevService::baseUrl() const
{
    return QStringLiteral("https://") + host();
}

QString DevService::decoyBaseUrl() const
{
    return QStringLiteral("https://") + decoyHost();
}

// The path is joined straight to the port number, so it has to begin with a slash.
QUrl DevService::mediaUrl(const QString& path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(mediaPort_).arg(path));
}

// Blocks the caller but keeps its event loop turning, so the test's other timers and connections
// go on meanwhile. Network failures and HTTP error statuses give nullopt; a success with no body
// gives an empty array, which still counts as a value.
std::optional<QByteArray> DevService::control(const QByteArray& verb, const QString& path, const QByteArray& body) const
{
    QNetworkAccessManager network;
    QNetworkRequest request(mediaUrl(path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    // A timeout also ends in finished(), with an error set, so the loop below cannot wait forever
    // on a silent service.
    request.setTransferTimeout(10000);
    // Declared after the manager, which is the reply's parent, so that the reply is deleted first
    // and only once.
    std::unique_ptr<QNetworkReply> reply(network.sendCustomRequest(request, verb, body));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    if (reply->error() != QNetworkReply::NoError)
        return std::nullopt;
    return reply->readAll();
}

bool DevService::setFault(const QString& path, const QString& fault)
{
    const QJsonObject entry{{QStringLiteral("path"), path}, {QStringLiteral("fault"), fault}};
    return control("POST", QStringLiteral("/__control/faults"),
                   QJsonDocument(QJsonArray{entry}).toJson(QJsonDocument::Compact))
        .has_value();
}

bool DevService::clearFaults()
{
    return control("DELETE", QStringLiteral("/__control/faults")).has_value();
}

// A failed call also reads as an empty array, so an empty log alone does not prove that the
// service was reached.
QJsonArray DevService::requests()
{
    return QJsonDocument::fromJson(control("GET", QStringLiteral("/__control/requests")).value_or("")).array();
}

bool DevService::clearRequests()
{
    return control("DELETE", QStringLiteral("/__control/requests")).has_value();
}

QJsonObject DevService::stats()
{
    return QJsonDocument::fromJson(control("GET", QStringLiteral("/__control/stats")).value_or("")).object();
}

bool DevService::resetStats()
{
    return control("DELETE", QStringLiteral("/__control/stats")).has_value();
}

} // namespace testsupport
