#include "core/utils/single_instance.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>
#include <QtEndian>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace tavora::app {

namespace {

constexpr char magic[] = "TVRA";
constexpr qsizetype magicSize = 4;
constexpr qsizetype headerSize = magicSize + 1 + 4;
constexpr char linkKind = 'L';
constexpr char raiseKind = 'R';
constexpr char acknowledgement = 0x06;
// Where the bytes read so far from one connection are kept.
constexpr const char* bufferProperty = "tavoraFrame";
// Unix socket paths are limited to about 108 bytes.
constexpr qsizetype longestSocketPath = 100;

QString userKey()
{
#ifdef Q_OS_UNIX
    return QString::number(::getuid());
#else
    return QDir::home().dirName();
#endif
}

enum class Delivery {
    delivered,  // the owner took the message
    noInstance, // nobody listens on the name (none, or a socket left by a crash)
    refused,    // an owner is there but did not take the message (busy, stalled)
};

// Where the socket of `serverName` lives (a bare name is made in the temporary folder).
QString socketPath(const QString& serverName)
{
    return serverName.startsWith(u'/') ? serverName : QDir(QDir::tempPath()).filePath(serverName);
}

// A socket file made by another user is never spoken to: links may carry an order.
bool ownedByAnotherUser(const QString& serverName)
{
#ifdef Q_OS_UNIX
    const QFileInfo socket(socketPath(serverName));
    return socket.exists() && socket.ownerId() != ::getuid();
#else
    Q_UNUSED(serverName);
    return false;
#endif
}

// Sends one frame and waits for the owner's answer.
Delivery sendFrame(const QString& serverName, const QByteArray& frame, int timeoutMs)
{
    if (ownedByAnotherUser(serverName)) {
        qWarning().noquote() << "the single-instance socket belongs to another user; not using it";
        return Delivery::noInstance;
    }
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(timeoutMs)) {
        const auto error = socket.error();
        return error == QLocalSocket::ServerNotFoundError || error == QLocalSocket::ConnectionRefusedError
                   ? Delivery::noInstance
                   : Delivery::refused;
    }
    socket.write(frame);
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(timeoutMs))
            return Delivery::refused;
    }
    if (!socket.waitForReadyRead(timeoutMs))
        return Delivery::refused;
    const bool taken = socket.read(1) == QByteArray(1, acknowledgement);
    socket.disconnectFromServer();
    return taken ? Delivery::delivered : Delivery::refused;
}

// Sends each link (or a raise request when there are none), each in a connection of its own;
// stops at the first that is not delivered.
Delivery deliver(const QString& serverName, const QStringList& links, int timeoutMs)
{
    if (links.isEmpty())
        return sendFrame(serverName, SingleInstance::frame(raiseKind, {}), timeoutMs);
    for (const QString& link : links) {
        const QByteArray payload = link.toUtf8();
        if (payload.size() > SingleInstance::maxPayload) {
            // The owner would drop it anyway; the other links still go.
            qWarning().noquote() << "not handing over an application link of" << payload.size() << "bytes";
            continue;
        }
        const Delivery delivery = sendFrame(serverName, SingleInstance::frame(linkKind, payload), timeoutMs);
        if (delivery != Delivery::delivered)
            return delivery;
    }
    return Delivery::delivered;
}

// True when an owner is there: this launch ends (the owner's window stays the only one).
bool ownerAnswered(Delivery delivery)
{
    if (delivery == Delivery::refused)
        qWarning().noquote() << "the running Tavora did not take this launch's request";
    return delivery != Delivery::noInstance;
}

} // namespace

SingleInstance::SingleInstance(QString serverName, QObject* parent)
    : QObject(parent)
    , m_name(std::move(serverName))
{
}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close(); // removes the socket file
}

QString SingleInstance::defaultServerName()
{
    // The user's private runtime folder: $XDG_RUNTIME_DIR, or a folder of the user's own with
    // mode 0700 that Qt makes and checks in the temporary folder.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty()) {
        const QString path = QDir(runtime).filePath(QStringLiteral("tavora.sock"));
        if (QFile::encodeName(path).size() <= longestSocketPath)
            return path;
    }
    // A bare name lives in the temporary folder; one per user.
    return QStringLiteral("tavora-%1.sock").arg(userKey());
}

QByteArray SingleInstance::frame(char kind, const QByteArray& payload)
{
    QByteArray out(magic, magicSize);
    out.append(kind);
    char length[4];
    qToBigEndian<quint32>(quint32(payload.size()), length);
    out.append(length, 4);
    out.append(payload);
    return out;
}

bool SingleInstance::send(const QString& serverName, const QStringList& links, int timeoutMs)
{
    return deliver(serverName, links, timeoutMs) == Delivery::delivered;
}

bool SingleInstance::handOver(const QStringList& links)
{
    if (ownerAnswered(deliver(m_name, links, 1000)))
        return true;
    if (listen())
        return false;
    // The name is taken: by an instance that has just started (it answers now), or by the
    // socket of one that crashed (nobody listens on it), which is removed. A socket that
    // accepts connections is never removed.
    if (ownerAnswered(deliver(m_name, links, 1000)))
        return true;
    QLocalServer::removeServer(m_name);
    if (!listen())
        qWarning().noquote() << "could not open the single-instance socket; later launches open windows of their own";
    return false;
}

bool SingleInstance::listen()
{
    if (m_server && m_server->isListening())
        return true;
    if (!m_server) {
        m_server = new QLocalServer(this);
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    }
    return m_server->listen(m_name);
}

bool SingleInstance::isListening() const
{
    return m_server && m_server->isListening();
}

void SingleInstance::acceptConnections()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        if (m_open >= maxConnections) {
            qWarning().noquote() << "closed an instance connection: too many at once";
            socket->abort();
            socket->deleteLater();
            Q_EMIT connectionDropped();
            continue;
        }
        ++m_open;
        // At most one frame is ever buffered.
        socket->setReadBufferSize(headerSize + maxPayload);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QObject::destroyed, this, [this] { --m_open; });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        auto* stall = new QTimer(socket);
        stall->setSingleShot(true);
        connect(stall, &QTimer::timeout, this, [this, socket] { drop(socket, "it sent no whole message in time"); });
        stall->start(m_stallMs);
        readFrom(socket);
    }
}

void SingleInstance::readFrom(QLocalSocket* socket)
{
    QByteArray buffer = socket->property(bufferProperty).toByteArray();
    // Only what the frame still lacks is read; the rest stays unread until the close.
    qsizetype wanted = headerSize - buffer.size();
    if (wanted > 0)
        buffer += socket->read(wanted);
    if (buffer.size() < headerSize) {
        socket->setProperty(bufferProperty, buffer);
        return;
    }
    const char kind = buffer.at(magicSize);
    const quint32 length = qFromBigEndian<quint32>(buffer.constData() + magicSize + 1);
    if (!buffer.startsWith(QByteArray(magic, magicSize)) || (kind != linkKind && kind != raiseKind)) {
        drop(socket, "it is not a message of this program");
        return;
    }
    if (length > quint32(maxPayload) || (kind == raiseKind && length != 0)) {
        drop(socket, "its message is longer than allowed");
        return;
    }
    wanted = headerSize + qsizetype(length) - buffer.size();
    if (wanted > 0)
        buffer += socket->read(wanted);
    if (buffer.size() < headerSize + qsizetype(length)) {
        socket->setProperty(bufferProperty, buffer);
        return;
    }

    // A whole message: answer, close, then act on it.
    socket->setProperty(bufferProperty, QVariant());
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    if (auto* stall = socket->findChild<QTimer*>())
        stall->stop();
    socket->write(QByteArray(1, acknowledgement));
    socket->disconnectFromServer();
    if (kind == raiseKind) {
        Q_EMIT raiseRequested();
        return;
    }
    const QByteArray payload = buffer.mid(headerSize);
    QString link = QString::fromUtf8(payload);
    if (link.toUtf8() != payload) {
        qWarning().noquote() << "dropped an instance message: the link is not UTF-8 text";
        Q_EMIT connectionDropped();
        return;
    }
    Q_EMIT linkReceived(link);
}

void SingleInstance::drop(QLocalSocket* socket, const char* reason)
{
    qWarning().noquote() << "closed an instance connection:" << reason;
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    socket->abort();
    socket->deleteLater();
    Q_EMIT connectionDropped();
}

} // namespace tavora::app
