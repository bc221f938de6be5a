#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QSslConfiguration>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace testsupport {

// Certificates made for this test run: $TAVORA_TEST_CERTS, else <source>/.local/certs.
// Names: "ca", "server", "client-1", "client-2", "foreign-ca", "foreign-client", each with
// ".pem" (certificate) and ".key" (PKCS#8 private key).
QString certsDir();
QString certPath(const QString& fileName);
// The PEM text of a file in certsDir(); empty when it cannot be read.
QByteArray readPem(const QString& fileName);
// A client TLS configuration that trusts our CA (besides the system roots) and, unless
// `clientName` is empty, presents that client certificate ("client-2", "foreign-client").
QSslConfiguration clientTls(const QString& clientName);

// Generated media: $TAVORA_MEDIA_DIR, else <source>/.local/media.
QString mediaDir();

// The local stand-in service, started on free ports for one test program and stopped when
// the object goes away.
class DevService {
public:
    struct Config {
        QString marker = QStringLiteral("lotus");
        QString gatePass;           // empty: the gate pass is not checked
        QString dataDir;            // empty: the fixtures of the source tree
        bool decoy = true;          // also open the decoy port
        QStringList extraArguments; // e.g. {"--fault", "/x=hang", "--bandwidth", "100000"}
    };

    DevService();
    explicit DevService(Config config);
    ~DevService();
    DevService(const DevService&) = delete;
    DevService& operator=(const DevService&) = delete;

    // Starts the service and waits for its ports; false (see errorString) when it did not start.
    bool start();
    QString errorString() const { return error_; }
    const Config& config() const { return config_; }

    int httpsPort() const { return httpsPort_; }
    int decoyPort() const { return decoyPort_; }
    int mediaPort() const { return mediaPort_; }
    // "localhost:<port>", the host form the client's settings use.
    QString host() const;
    QString decoyHost() const;
    // "https://localhost:<port>"
    QString baseUrl() const;
    QString decoyBaseUrl() const;
    // "http://127.0.0.1:<media port>" + path
    QUrl mediaUrl(const QString& path) const;

    // The control endpoints on the plain port (synchronous; false or empty on failure).
    // `fault`: "status:500", "delay:300", "hang", "html" or "empty"; `path` exact or ending in '*'.
    bool setFault(const QString& path, const QString& fault);
    bool clearFaults();
    QJsonArray requests();
    bool clearRequests();
    QJsonObject stats();
    bool resetStats();

    // One control call on the plain port (any `/__control/...` path): the answer's body, or
    // nothing when it failed or was not a 2xx.
    std::optional<QByteArray> control(const QByteArray& verb, const QString& path, const QByteArray& body = {}) const;

private:
    Config config_;
    QProcess process_;
    QString error_;
    int httpsPort_ = 0;
    int decoyPort_ = 0;
    int mediaPort_ = 0;
};

} // namespace testsupport
