#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QDeadlineTimer>
#include <QList>
#include <QMap>
#include <QNetworkReply>
#include <QPointer>
#include <QSslConfiguration>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace tavora::net {

using RawHeaders = QList<std::pair<QByteArray, QByteArray>>;

// One request as sent on the wire.
struct RawRequest {
    QByteArray method = "GET"; // "GET", "HEAD", "POST" or another verb
    QUrl url;
    RawHeaders headers;
    QByteArray body;
    int transferTimeoutMs = 0; // no bytes sent or received for this long ends the request; 0: none
    int maxRedirects = 0;      // redirects followed; 0: a redirect is the answer
    qint64 maxBodyBytes = 0;   // a body (or a Content-Length) past this ends the transfer; 0: none
    QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever); // the whole call's bound
};

// What came back. `status` is set when an answer arrived (whatever its code).
struct RawReply {
    std::optional<int> status;
    QMap<QString, QStringList> headers; // lower-case names
    QByteArray body;
    QUrl finalUrl;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QString errorText;
    bool timedOut = false;        // the transfer time-out expired
    bool deadlineExpired = false; // the whole call's bound expired
    bool tooManyRedirects = false;
    bool tooLarge = false; // the body went past `maxBodyBytes`; `body` is empty
};

// The service host the client certificate belongs to, as "name" or "name:port"; read at every
// hop of a request, so it may follow a selection made after the transport was created.
using ServiceHost = std::function<QString()>;

// A connection pool to the service host with one TLS configuration (the client certificate),
// and a second pool for every other address. Only an https address of the service host
// itself (same host and port) gets the client certificate, the extra CA of `tls` and the
// "x-gate-pass" and "Authorization" headers; anything else is fetched as a browser would:
// the system's roots, no client certificate, neither header. Requests reuse connections.
// Lives on the UI thread; shared by the requests in flight, so replacing it in the registry
// never cuts a running request.
class HttpTransport {
public:
    HttpTransport(QSslConfiguration tls, ServiceHost serviceHost);
    // A transport whose TLS set-up failed: every request fails at once with `reason`.
    static std::shared_ptr<HttpTransport> broken(QString reason);
    ~HttpTransport();
    HttpTransport(const HttpTransport&) = delete;
    HttpTransport& operator=(const HttpTransport&) = delete;

    // Sends the request, follows redirects as asked (a redirect to another origin drops
    // "Authorization" and "x-gate-pass") and reads the whole answer, up to the request's
    // `maxBodyBytes`. Never throws.
    QCoro::Task<RawReply> send(RawRequest request);

    [[nodiscard]] const QSslConfiguration& tls() const { return m_tls; }

private:
    HttpTransport() = default;
    [[nodiscard]] bool isServiceAddress(const QUrl& url) const;
    QNetworkAccessManager* publicManager();

    QPointer<QNetworkAccessManager> m_manager;
    QPointer<QNetworkAccessManager> m_publicManager;
    QSslConfiguration m_tls;
    ServiceHost m_serviceHost;
    QString m_setupError;
};

// True when `url` is https on `serviceHost` ("name" or "name:port", 443 when no port is given).
bool isServiceOrigin(const QUrl& url, const QString& serviceHost);

// The headers without "Authorization" and "x-gate-pass".
RawHeaders withoutServiceSecrets(const RawHeaders& headers);

// True for 301, 302, 303, 307 and 308.
bool isRedirectStatus(int status);

// The headers to send to `to` after a redirect from `from`: unchanged on the same origin
// (scheme, host, port), without "Authorization" and "x-gate-pass" on another.
RawHeaders headersForRedirect(const RawHeaders& headers, const QUrl& from, const QUrl& to);

} // namespace tavora::net
