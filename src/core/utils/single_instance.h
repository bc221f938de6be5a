#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

namespace tavora::app {

// One running client per user. The first launch owns a local socket that only this user can
// reach; a later launch hands its application links (or, without any, a request to raise the
// window) to it and ends at once.
//
// On the socket each connection carries one framed message: the four bytes "TVRA", a kind
// byte ('L' a link, 'R' raise the window), the payload's length as a 32-bit big-endian number
// and the payload (UTF-8, at most `maxPayload` bytes). The owner answers a message it took
// with one byte (0x06) and closes the connection. Anything else (a wrong header, a length past
// the bound, a peer that stalls) is dropped with one console line and the connection is
// closed; the owner never reads more than one frame's bound from a connection and never
// blocks its thread.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype maxPayload = 8192;
    static constexpr int maxConnections = 8;    // at once; more are closed unread
    static constexpr int defaultStallMs = 3000; // a connection must deliver its frame by then

    explicit SingleInstance(QString serverName = defaultServerName(), QObject* parent = nullptr);
    ~SingleInstance() override;

    // "tavora.sock" in the user's private runtime folder ($XDG_RUNTIME_DIR, else a 0700
    // folder of the user's own), or "tavora-<uid>.sock" in the temporary folder when that path
    // would be too long for a socket. A socket file of another user is never spoken to.
    static QString defaultServerName();
    QString serverName() const { return m_name; }

    // Looks for a running instance. When one is there, hands it `links` (or a raise request
    // when there are none) and returns true: this process has nothing more to do (also when
    // that instance is too busy to take them; one console line says so). Otherwise starts
    // listening for later launches (removing a socket left by a crashed one) and returns
    // false. Blocks for at most a few seconds, before the event loop runs.
    bool handOver(const QStringList& links);

    // Starts listening without looking for another instance first; false when the name is
    // taken by a live instance or the socket cannot be made.
    bool listen();
    bool isListening() const;

    // How long a connection may take to deliver its message (shorter in tests).
    void setStallTimeout(int ms) { m_stallMs = ms; }

    // A later launch's side: sends each link (or a raise request when `links` is empty) to
    // the instance at `serverName`, each in a connection of its own, and waits up to
    // `timeoutMs` for each answer. True when every message was taken.
    static bool send(const QString& serverName, const QStringList& links, int timeoutMs = 1000);

    // The frame of one message (also for tests that speak to the socket themselves).
    static QByteArray frame(char kind, const QByteArray& payload);

Q_SIGNALS:
    void linkReceived(const QString& link);
    void raiseRequested();
    // A connection was dropped unread or half read (junk, too long, stalled, too many).
    void connectionDropped();

private:
    void acceptConnections();
    void readFrom(QLocalSocket* socket);
    void drop(QLocalSocket* socket, const char* reason);

    QString m_name;
    QLocalServer* m_server = nullptr;
    int m_open = 0;
    int m_stallMs = defaultStallMs;
};

} // namespace tavora::app
