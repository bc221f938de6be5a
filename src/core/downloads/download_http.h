#pragma once

#include <QAbstractSocket>
#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

namespace tavora::downloads {

// One HTTP/1.1 GET for the download engine, on a socket of its own (TLS for https), read by
// the caller straight from the socket into its own buffer: for a plain connection each byte
// is copied once between the kernel and the file, as curl does. Redirects are followed (at
// most five, never from https to http); bodies come with Content-Length, chunked, or up to
// the end of the connection. None of the service's headers, token or certificate.
class DownloadHttpGet : public QObject {
    Q_OBJECT
public:
    enum class Error {
        none,
        connection,  // could not connect, or the connection failed before the answer
        closedEarly, // the body ended before its length (or its last chunk)
        protocol,    // not an HTTP answer we understand
        redirects,   // too many or unsafe redirects
        httpStatus,  // an answer of 400 or above
        cancelled,
    };
    Q_ENUM(Error)

    DownloadHttpGet(QUrl url, QList<QPair<QByteArray, QByteArray>> headers, QObject* parent = nullptr);
    ~DownloadHttpGet() override;

    void start();
    void abort();

    [[nodiscard]] bool isRunning() const { return !m_finished; }
    [[nodiscard]] int status() const { return m_status; } // 0 before the answer
    [[nodiscard]] const QByteArray& reasonPhrase() const { return m_reason; }
    [[nodiscard]] QByteArray rawHeader(const QByteArray& lowerName) const { return m_headers.value(lowerName); }
    [[nodiscard]] qint64 contentLength() const { return m_contentLength; } // -1 when not given
    [[nodiscard]] const QUrl& url() const { return m_url; }                // after redirects
    [[nodiscard]] Error error() const { return m_error; }
    [[nodiscard]] QString errorString() const { return m_errorString; }
    [[nodiscard]] QString errorKind() const;

    // Body bytes into `data`: how many (0 when none are waiting).
    qint64 read(char* data, qint64 maxSize);

Q_SIGNALS:
    void metaDataChanged(); // the answer's status and headers are known
    void readyRead();       // body bytes are waiting
    void finished();        // queued; exactly once

private:
    void connectSocket();
    void onConnected();
    void onReadable();
    void onSocketError(QAbstractSocket::SocketError error);
    bool parseHead(const QByteArray& head);
    void bodyEnded();
    void fail(Error error, const QString& text);
    void finishLater();
    qint64 readChunked(char* data, qint64 maxSize);
    qint64 readSocket(char* data, qint64 maxSize);

    QUrl m_url;
    QList<QPair<QByteArray, QByteArray>> m_extraHeaders;
    QPointer<QAbstractSocket> m_socket;
    int m_redirects = 0;
    bool m_inBody = false;
    bool m_finished = false;
    bool m_finishQueued = false;
    QByteArray m_head;    // the answer's head while it comes in
    QByteArray m_pending; // bytes read past the head (or raw chunked data)
    int m_status = 0;
    QByteArray m_reason;
    QHash<QByteArray, QByteArray> m_headers;
    qint64 m_contentLength = -1;
    qint64 m_bodyRead = 0;
    bool m_chunked = false;
    qint64 m_chunkLeft = 0; // bytes left in the current chunk; -1 after the last one
    bool m_eof = false;
    Error m_error = Error::none;
    QString m_errorString;
};

} // namespace tavora::downloads
