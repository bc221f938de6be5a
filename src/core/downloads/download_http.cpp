/*
 * Carries one GET from connecting to a single queued finished(). connectSocket() opens the socket,
 * onConnected() writes the request, and onReadable() gathers the head until its blank line, then
 * either reconnects for a redirect or switches to the body with m_inBody. From there the bytes
 * wait in the socket or in m_pending until the caller takes them with read(). Normal ends,
 * failures and abort() meet in finishLater(), whose queued step decides whether the body was
 * whole, so the caller must read everything waiting whenever readyRead() is emitted.
 */
#include "core/downloads/download_http.h"

#include <QMetaEnum>
#include <QSslSocket>
#include <QTcpSocket>

#include <cstring>

namespace tavora::downloads {

namespace {

// Tested after each 16 KiB read that did not bring the end of the head, so m_head can pass this by
// less than one such read.
constexpr qsizetype maxHeadSize = 64 * 1024;
// Counted over the whole chain of one request: the fifth redirect is followed, the sixth makes the
// counter 6 and fails.
constexpr int maxRedirects = 5;

} // namespace

DownloadHttpGet::DownloadHttpGet(QUrl url, QList<QPair<QByteArray, QByteArray>> headers, QObject* parent)
    : QObject(parent)
    , m_url(std::move(url))
    , m_extraHeaders(std::move(headers))
{
}

DownloadHttpGet::~DownloadHttpGet()
{
    // Disconnected before the abort, because abort() can emit disconnected() and that would call
    // into an object being destroyed.
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
    }
}

QString DownloadHttpGet::errorKind() const
{
    return QString::fromLatin1(QMetaEnum::fromType<Error>().valueToKey(int(m_error)));
}

void DownloadHttpGet::start()
{
    connectSocket();
}

void DownloadHttpGet::abort()
{
    if (m_finished)
        return;
    // An error already recorded stays: abort() after a failure does not turn it into a
    // cancellation.
    if (m_error == Error::none) {
        m_error = Error::cancelled;
        m_errorString = QStringLiteral("Operation canceled");
    }
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
    }
    // finished() still arrives after an abort, but from the event loop and not from inside this
    // call.
    finishLater();
}

void DownloadHttpGet::connectSocket()
{
    const bool tls = m_url.scheme() == u"https";
    QAbstractSocket* socket = nullptr;
    if (tls) {
        auto* ssl = new QSslSocket(this);
        // With TLS the request waits for encrypted(), the end of the handshake, where the plain
        // socket needs only connected().
        connect(ssl, &QSslSocket::encrypted, this, &DownloadHttpGet::onConnected);
        ssl->connectToHostEncrypted(m_url.host(), quint16(m_url.port(443)));
        socket = ssl;
    } else {
        auto* tcp = new QTcpSocket(this);
        connect(tcp, &QTcpSocket::connected, this, &DownloadHttpGet::onConnected);
        // Unbuffered: read() takes the bytes from the kernel straight into the caller's buffer.
        tcp->connectToHost(m_url.host(), quint16(m_url.port(80)), QIODevice::ReadWrite | QIODevice::Unbuffered);
        socket = tcp;
    }
    m_socket = socket;
    connect(socket, &QAbstractSocket::readyRead, this, &DownloadHttpGet::onReadable);
    connect(socket, &QAbstractSocket::errorOccurred, this, &DownloadHttpGet::onSocketError);
    connect(socket, &QAbstractSocket::disconnected, this, &DownloadHttpGet::finishLater);
}

void DownloadHttpGet::onConnected()
{
    QByteArray request = "GET " + m_url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    if (m_url.path().isEmpty())
        request += '/';
    // What is left after the removals is "//host:8080", and mid(2) drops the two slashes. A port
    // is present only when the address names one.
    request += " HTTP/1.1\r\nHost: " + m_url
                                           .toEncoded(QUrl::RemoveScheme | QUrl::RemoveUserInfo | QUrl::RemovePath |
                                                      QUrl::RemoveQuery | QUrl::RemoveFragment)
                                           .mid(2);
    // "identity" asks for the body unpacked, since the bytes are handed on as they come and
    // nothing here decompresses. "Connection: close" fits a socket that serves one request, and
    // lets a body without a length end with the connection.
    request += "\r\nUser-Agent: tavora\r\nAccept: */*\r\nAccept-Encoding: identity\r\nConnection: close\r\n";
    for (const auto& [name, value] : m_extraHeaders)
        request += name + ": " + value + "\r\n";
    request += "\r\n";
    m_socket->write(request);
}

void DownloadHttpGet::onReadable()
{
    if (m_finished || !m_socket)
        return;
    // Body bytes are not read here; they stay in the socket until the caller asks, so its own pace
    // limits the transfer.
    if (m_inBody) {
        Q_EMIT readyRead();
        return;
    }
    char chunk[16 * 1024];
    qsizetype end = -1;
    for (;;) {
        // A result of 0 means either nothing waiting or a closed connection; in the second case
        // readSocket() has already queued the finish.
        const qint64 n = readSocket(chunk, sizeof chunk);
        if (n <= 0)
            break;
        m_head.append(chunk, n);
        // The whole buffer is searched each time, as the blank line may be split between two
        // reads.
        end = m_head.indexOf("\r\n\r\n");
        if (end >= 0 || m_head.size() > maxHeadSize)
            break;
    }
    if (end < 0) {
        if (m_head.size() > maxHeadSize)
            fail(Error::protocol, QStringLiteral("the answer's head is too long"));
        return;
    }
    // The last read may run past the blank line; those bytes already belong to the body and would
    // be lost if they were not kept for read().
    m_pending = m_head.mid(end + 4);
    if (!parseHead(m_head.left(end + 2)))
        return;
    m_head.clear();

    const QByteArray location = rawHeader("location");
    // A 3xx answer without a Location goes on as an ordinary answer. A relative Location is
    // resolved against the current address.
    if (m_status >= 300 && m_status < 400 && !location.isEmpty()) {
        const QUrl target = m_url.resolved(QUrl::fromEncoded(location));
        const QString scheme = target.scheme();
        if (++m_redirects > maxRedirects || target.host().isEmpty() || (scheme != u"http" && scheme != u"https") ||
            (m_url.scheme() == u"https" && scheme == u"http")) {
            fail(Error::redirects, QStringLiteral("too many or unsafe redirects"));
            return;
        }
        // Everything that describes the old answer is reset before the next connection, except
        // m_redirects, which must go on counting. The signals are cut first so that closing the
        // old socket does not finish the request, and deletion is deferred because this slot runs
        // inside that socket's own readyRead().
        m_socket->disconnect(this);
        m_socket->abort();
        m_socket->deleteLater();
        m_url = target;
        m_pending.clear();
        m_headers.clear();
        m_status = 0;
        m_reason.clear();
        m_contentLength = -1;
        m_chunked = false;
        m_chunkLeft = 0;
        connectSocket();
        return;
    }
    // Set before the signal so that a slot of metaDataChanged() can already call read().
    m_inBody = true;
    Q_EMIT metaDataChanged();
    if (m_finished)
        return;
    // An empty body brings no bytes that could end it in read(), so it ends here. Otherwise
    // readyRead() is emitted by hand, because body bytes that came along with the head sit in
    // m_pending and the socket may not signal again for them.
    if (!m_chunked && m_contentLength == 0)
        bodyEnded();
    else
        Q_EMIT readyRead();
}

bool DownloadHttpGet::parseHead(const QByteArray& head)
{
    const QList<QByteArray> lines = head.split('\n');
    // "HTTP/1.1 206 Partial Content" gives status 206 and reason "Partial Content". value() yields
    // an empty field for a missing one, so a short line fails the number test instead of reading
    // out of range.
    const QList<QByteArray> statusLine = lines.value(0).trimmed().split(' ');
    bool ok = false;
    m_status = statusLine.value(1).toInt(&ok);
    if (!statusLine.value(0).startsWith("HTTP/1.") || !ok || m_status < 100 || m_status > 999) {
        fail(Error::protocol, QStringLiteral("not an HTTP answer"));
        return false;
    }
    m_reason = lines.value(0).trimmed().split(' ').mid(2).join(' ');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        // Names are stored in lower case, which is why rawHeader() must be asked in lower case.
        // Repeated headers are joined with ", ".
        const QByteArray value = line.mid(colon + 1).trimmed();
        m_headers.insert(name, m_headers.contains(name) ? m_headers.value(name) + ", " + value : value);
    }
    m_chunked = rawHeader("transfer-encoding").toLower().contains("chunked");
    // Chunked framing wins over a Content-Length, which is then left at -1. A length sent twice is
    // joined to "5, 5", which is no number and is refused.
    if (!m_chunked && m_headers.contains("content-length")) {
        m_contentLength = rawHeader("content-length").toLongLong(&ok);
        if (!ok || m_contentLength < 0) {
            fail(Error::protocol, QStringLiteral("a Content-Length that is not a length"));
            return false;
        }
    }
    return true;
}

qint64 DownloadHttpGet::readSocket(char* data, qint64 maxSize)
{
    if (!m_socket)
        return 0;
    const qint64 n = m_socket->read(data, maxSize);
    if (n < 0) { // the connection ended
        m_eof = true;
        finishLater();
        return 0;
    }
    return n;
}

qint64 DownloadHttpGet::read(char* data, qint64 maxSize)
{
    if (!m_inBody || maxSize <= 0)
        return 0;
    if (m_chunked)
        return readChunked(data, maxSize);
    qint64 limit = maxSize;
    // Never hands out more than the stated length: with 100 bytes announced and 90 read, a call
    // for 64 gets at most 10.
    if (m_contentLength >= 0)
        limit = std::min(limit, m_contentLength - m_bodyRead);
    if (limit <= 0)
        return 0;
    qint64 n = 0;
    // Bytes that came with the head go first to keep the order. One call uses one source, so it
    // may return less than asked while more is waiting; callers repeat until 0.
    if (!m_pending.isEmpty()) {
        n = std::min<qint64>(limit, m_pending.size());
        std::memcpy(data, m_pending.constData(), size_t(n));
        m_pending.remove(0, n);
    } else {
        n = readSocket(data, limit);
    }
    m_bodyRead += n;
    // Ends with the last expected byte, without waiting for the server to close.
    if (m_contentLength >= 0 && m_bodyRead == m_contentLength)
        bodyEnded();
    return n;
}

// m_chunkLeft is the state between calls: above 0 data is left, -2 expects the line end after the
// data, 0 expects a size line, -1 is the end. For "5", "hello", "0" on their lines it goes 0, 5,
// -2, 0, -1. Running out of input leaves the state as it is, and the next call goes on from there.
qint64 DownloadHttpGet::readChunked(char* data, qint64 maxSize)
{
    char raw[64 * 1024];
    // Takes in raw data until the socket has none or about 4 MiB wait, which bounds the memory
    // when the caller reads slowly.
    for (qint64 n; m_pending.size() < 4 * 1024 * 1024 && (n = readSocket(raw, sizeof raw)) > 0;)
        m_pending.append(raw, n);
    qint64 out = 0;
    while (out < maxSize && m_chunkLeft != -1) {
        if (m_chunkLeft > 0) {
            const qint64 take = std::min({m_chunkLeft, maxSize - out, qint64(m_pending.size())});
            if (take == 0)
                break;
            std::memcpy(data + out, m_pending.constData(), size_t(take));
            m_pending.remove(0, take);
            m_chunkLeft -= take;
            out += take;
            if (m_chunkLeft == 0)
                m_chunkLeft = -2; // the CRLF after the chunk's data
            continue;
        }
        if (m_chunkLeft == -2) {
            if (m_pending.size() < 2)
                break;
            if (!m_pending.startsWith("\r\n")) {
                fail(Error::protocol, QStringLiteral("a chunk without its line end"));
                break;
            }
            m_pending.remove(0, 2);
            m_chunkLeft = 0;
            continue;
        }
        const qsizetype lineEnd = m_pending.indexOf("\r\n");
        if (lineEnd < 0) {
            if (m_pending.size() > 1024)
                fail(Error::protocol, QStringLiteral("a chunk size line that does not end"));
            break;
        }
        bool ok = false;
        // The size is hexadecimal and anything after ';' is dropped: "1a;x=1" means 26 bytes.
        const qint64 size = m_pending.left(lineEnd).split(';').value(0).trimmed().toLongLong(&ok, 16);
        m_pending.remove(0, lineEnd + 2);
        if (!ok || size < 0) {
            fail(Error::protocol, QStringLiteral("a chunk size that is not a number"));
            break;
        }
        if (size == 0) {
            m_chunkLeft = -1; // trailers, if any, are not needed
            bodyEnded();
            break;
        }
        m_chunkLeft = size;
    }
    m_bodyRead += out;
    return out;
}

void DownloadHttpGet::bodyEnded()
{
    finishLater();
}

void DownloadHttpGet::onSocketError(QAbstractSocket::SocketError error)
{
    if (m_finished)
        return;
    // The server closing is how some bodies end, so it is no error yet; the queued step of
    // finishLater() compares what arrived with what was promised.
    if (error == QAbstractSocket::RemoteHostClosedError) {
        m_eof = true;
        finishLater();
        return;
    }
    const QString text = m_socket ? m_socket->errorString() : QStringLiteral("socket error");
    if (m_inBody) {
        // Whether the body was whole is decided once the waiting bytes are read.
        m_eof = true;
        // m_error stays none, but the text matters: for a body with neither length nor chunks, a
        // non-empty m_errorString is what marks it as cut short.
        m_errorString = text;
        finishLater();
        return;
    }
    fail(Error::connection, text);
}

void DownloadHttpGet::fail(Error error, const QString& text)
{
    // The first error wins; later ones are mostly its consequences.
    if (m_error == Error::none) {
        m_error = error;
        m_errorString = text;
    }
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
    }
    finishLater();
}

void DownloadHttpGet::finishLater()
{
    // Several causes can end one request, such as the last byte and then the close; only the first
    // queues the step.
    if (m_finishQueued || m_finished)
        return;
    m_finishQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_finished)
                return;
            if (m_error == Error::none) {
                if (!m_inBody) {
                    m_error = Error::connection;
                    if (m_errorString.isEmpty())
                        m_errorString = QStringLiteral("the connection closed before an answer");
                } else {
                    // The reader takes what is still waiting (TLS keeps decrypted bytes).
                    if (!m_pending.isEmpty() || (m_socket && m_socket->bytesAvailable() > 0))
                        Q_EMIT readyRead();
                    // Judged after the readyRead() above, because the reads made in its slots
                    // advance m_bodyRead and m_chunkLeft. Whatever is not taken by then is dropped
                    // with the socket.
                    const bool whole = m_chunked              ? m_chunkLeft == -1
                                       : m_contentLength >= 0 ? m_bodyRead == m_contentLength
                                                              : m_errorString.isEmpty();
                    if (!whole) {
                        m_error = Error::closedEarly;
                        m_errorString =
                            QStringLiteral("the body ended after %1 of %2 bytes").arg(m_bodyRead).arg(m_contentLength);
                    } else if (m_status >= 400) {
                        m_error = Error::httpStatus;
                        m_errorString =
                            QStringLiteral("server replied: %1 %2").arg(m_status).arg(QString::fromLatin1(m_reason));
                    }
                }
            }
            // Set before the signal, so isRunning() is already false in the slots of finished().
            m_finished = true;
            if (m_socket) {
                m_socket->disconnect(this);
                m_socket->abort();
                m_socket->deleteLater();
            }
            Q_EMIT finished();
        },
        Qt::QueuedConnection);
}

} // namespace tavora::downloads
