#pragma once

// A plain HTTP file host for the links page's HEAD request: answers every request with the
// status and headers it is given and keeps the requests it received.

#include <QByteArray>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>

class HeadServer : public QTcpServer {
public:
    int status = 200;
    QByteArray extraHeaders; // "Name: value\r\n" lines
    QList<QByteArray> requests;

    HeadServer()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    QByteArray& buffer = m_buffers[socket];
                    buffer += socket->readAll();
                    if (!buffer.contains("\r\n\r\n"))
                        return;
                    requests.append(buffer);
                    buffer.clear();
                    socket->write("HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Length: 0\r\n" +
                                  extraHeaders + "Connection: close\r\n\r\n");
                    socket->disconnectFromHost();
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        listen(QHostAddress::LocalHost);
    }

    QString url(const QString& path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(path);
    }

private:
    QHash<QTcpSocket*, QByteArray> m_buffers;
};
