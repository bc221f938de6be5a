#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>
#include <QMap>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <QCoroTask>

#include <memory>
#include <optional>

class QNetworkAccessManager;

using RawHeaders = QList<std::pair<QByteArray, QByteArray>>;

// One request as sent on the wire.
struct RawRequest {
    QByteArray method = "GET"; // "GET" or "POST"
    QUrl url;
    RawHeaders headers;
    QByteArray body;
    int transferTimeoutMs = 0; // no bytes sent or received for this long ends the request; 0: none
    int maxRedirects = 0;      // redirects followed (GET only); 0: a redirect is the answer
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
    bool timedOut = false;         // the transfer time-out expired
    bool deadlineExpired = false;  // the whole call's bound expired
    bool tooManyRedirects = false;
};

// A connection pool to the service host with one TLS configuration (the client certificate).
// Requests reuse its connections. Lives on the UI thread; shared by the requests in flight,
// so replacing it in the registry never cuts a running request.
class HttpTransport {
public:
    explicit HttpTransport(QSslConfiguration tls);
    // A transport whose TLS set-up failed: every request fails at once with `reason`.
    static std::shared_ptr<HttpTransport> broken(QString reason);
    ~HttpTransport();
    HttpTransport(const HttpTransport&) = delete;
    HttpTransport& operator=(const HttpTransport&) = delete;

    // Sends the request, follows redirects as asked (a redirect to another origin drops
    // "Authorization" and "x-gate-pass") and reads the whole answer. Never throws.
    QCoro::Task<RawReply> send(RawRequest request);

    [[nodiscard]] const QSslConfiguration& tls() const { return m_tls; }

private:
    HttpTransport() = default;
    QNetworkAccessManager* m_manager = nullptr;
    QSslConfiguration m_tls;
    QString m_setupError;
};

// True for 301, 302, 303, 307 and 308.
bool isRedirectStatus(int status);

// The headers to send to `to` after a redirect from `from`: unchanged on the same origin
// (scheme, host, port), without "Authorization" and "x-gate-pass" on another.
RawHeaders headersForRedirect(const RawHeaders& headers, const QUrl& from, const QUrl& to);
