/*
 * Answers HTTP/1.1 requests over TLS with whatever the test's handler returns. listen() loads the
 * certificates and opens the port; each connection then feeds its bytes to serve(), which collects
 * them per socket, records every complete request and writes the reply. All of this is driven by
 * signals, so a test that blocks its thread gets no answer.
 */
#include "scripted_tls_server.h"

#include "support/dev_service.h"

#include <QSslKey>
#include <QSslSocket>

namespace gatewaytest {

ScriptedTlsServer::ScriptedTlsServer(Handler handler, bool clientCertificateOptional)
    : m_handler(std::move(handler))
    , m_clientCertificateOptional(clientCertificateOptional)
{
    connect(&m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (auto* socket = qobject_cast<QSslSocket*>(m_server.nextPendingConnection())) {
            socket->setParent(this);
            connect(socket, &QSslSocket::readyRead, this, [this, socket] { serve(socket); });
            connect(socket, &QSslSocket::disconnected, this, [this, socket] {
                // Drops the bytes kept under this pointer, since a later socket may get the same
                // address. The socket is still emitting its signal, hence deleteLater().
                m_buffers.remove(socket);
                socket->deleteLater();
            });
        }
    });
}

bool ScriptedTlsServer::listen()
{
    using namespace testsupport;
    const auto chain = QSslCertificate::fromData(readPem(QStringLiteral("server.pem")));
    const QSslKey key(readPem(QStringLiteral("server.key")), QSsl::Rsa);
    const auto ca = QSslCertificate::fromData(readPem(QStringLiteral("ca.pem")));
    if (chain.isEmpty() || key.isNull() || ca.isEmpty())
        return false;
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setLocalCertificateChain(chain);
    config.setPrivateKey(key);
    config.setCaCertificates(ca);
    // QueryPeer asks for a certificate but goes on without one; VerifyPeer ends the handshake.
    config.setPeerVerifyMode(m_clientCertificateOptional ? QSslSocket::QueryPeer : QSslSocket::VerifyPeer);
    m_server.setSslConfiguration(config);
    // With no port given the system picks a free one, so port() is useful only after this call.
    return m_server.listen(QHostAddress::LocalHost);
}

void ScriptedTlsServer::serve(QSslSocket* socket)
{
    QByteArray& buffer = m_buffers[socket];
    buffer += socket->readAll();
    // One read may hold several requests, or only part of one.
    for (;;) {
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        Request request;
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.target = first.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
        }
        const qsizetype length = request.headers.value("content-length", "0").toLongLong();
        // The 4 is the blank line's \r\n\r\n. With the head ending at 100 and a length of 20, 124
        // bytes are needed; until then the buffer stays untouched and is parsed again on the next
        // read.
        if (buffer.size() < end + 4 + length)
            return;
        request.body = buffer.mid(end + 4, length);
        request.clientCertificate = !socket->peerCertificate().isNull();
        buffer.remove(0, end + 4 + length);
        m_requests.append(request);

        const Answer answer = m_handler(request);
        QByteArray out = "HTTP/1.1 " + QByteArray::number(answer.status) + " Scripted\r\n";
        for (const auto& [name, value] : answer.headers)
            out += name + ": " + value + "\r\n";
        out += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n\r\n";
        out += answer.body;
        socket->write(out);
    }
}

} // namespace gatewaytest
