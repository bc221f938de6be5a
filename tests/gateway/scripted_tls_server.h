#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSslServer>

#include <functional>

namespace gatewaytest {

// A small HTTPS server inside the test, for answers the stand-in service does not give
// (a picture with an error status, redirects between hosts). Like the service it speaks
// TLS with the test run's server certificate and accepts only clients whose certificate
// our CA signed; or, as any web host, asks for a certificate without requiring one
// (`clientCertificateOptional`), noting whether one came. It runs on the test's own event loop.
class ScriptedTlsServer : public QObject {
    Q_OBJECT
public:
    struct Request {
        QByteArray method;
        QByteArray target;
        QMap<QByteArray, QByteArray> headers; // lower-case names
        QByteArray body;
        bool clientCertificate = false; // the client presented a certificate on this connection
    };
    struct Answer {
        int status = 200;
        QList<std::pair<QByteArray, QByteArray>> headers;
        QByteArray body;
    };
    using Handler = std::function<Answer(const Request&)>;

    explicit ScriptedTlsServer(Handler handler, bool clientCertificateOptional = false);

    // Listens on 127.0.0.1; false when the certificates could not be read.
    bool listen();
    [[nodiscard]] int port() const { return int(m_server.serverPort()); }

    [[nodiscard]] const QList<Request>& requests() const { return m_requests; }

private:
    void serve(QSslSocket* socket);

    Handler m_handler;
    bool m_clientCertificateOptional = false;
    QSslServer m_server;
    QHash<QSslSocket*, QByteArray> m_buffers;
    QList<Request> m_requests;
};

} // namespace gatewaytest
