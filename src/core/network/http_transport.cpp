#include "core/network/http_transport.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkRequest>

#include <QCoroNetworkReply>

#include <chrono>

namespace {

struct DeleteLater {
    void operator()(QObject* object) const { object->deleteLater(); }
};

// An error code that comes with an HTTP answer (4xx and 5xx content and server errors),
// as opposed to one that means no usable answer arrived.
bool errorKeepsAnswer(QNetworkReply::NetworkError error)
{
    const int code = int(error);
    // Qt reports an answer of status 400 as ProtocolInvalidOperationError (302); it is an
    // answer like any other, with a body the caller reads ("message").
    return code == 0 || (code >= 200 && code < 300) || (code >= 400 && code < 500)
        || error == QNetworkReply::ProtocolInvalidOperationError;
}

std::chrono::milliseconds remaining(const QDeadlineTimer& deadline)
{
    if (deadline.isForever())
        return std::chrono::milliseconds{-1};
    return std::chrono::milliseconds{std::max<qint64>(0, deadline.remainingTime())};
}

bool sameOrigin(const QUrl& a, const QUrl& b)
{
    const auto defaultPort = [](const QUrl& url) {
        return url.port(url.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0 ? 80 : 443);
    };
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
        && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && defaultPort(a) == defaultPort(b);
}

} // namespace

bool isRedirectStatus(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

RawHeaders headersForRedirect(const RawHeaders& headers, const QUrl& from, const QUrl& to)
{
    if (sameOrigin(from, to))
        return headers;
    RawHeaders kept;
    for (const auto& header : headers) {
        const QByteArray name = header.first.toLower();
        if (name != "authorization" && name != "x-gate-pass")
            kept.push_back(header);
    }
    return kept;
}

HttpTransport::HttpTransport(QSslConfiguration tls)
    : m_manager(new QNetworkAccessManager), m_tls(std::move(tls))
{
    m_manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

std::shared_ptr<HttpTransport> HttpTransport::broken(QString reason)
{
    std::shared_ptr<HttpTransport> transport(new HttpTransport);
    transport->m_setupError = std::move(reason);
    return transport;
}

HttpTransport::~HttpTransport()
{
    // The last owner may be a request finishing inside one of the manager's own signals.
    // After the application object is gone (static tear-down) the manager is left alone.
    if (m_manager && QCoreApplication::instance())
        m_manager->deleteLater();
}

QCoro::Task<RawReply> HttpTransport::send(RawRequest request)
{
    RawReply result;
    if (!m_manager) {
        result.error = QNetworkReply::SslHandshakeFailedError;
        result.errorText = m_setupError;
        co_return result;
    }

    QUrl url = request.url;
    RawHeaders headers = request.headers;
    for (int redirects = 0;; ++redirects) {
        QNetworkRequest wire(url);
        for (const auto& [name, value] : headers)
            wire.setRawHeader(name, value);
        wire.setSslConfiguration(m_tls);
        wire.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        // Cookies are neither stored nor sent: every request carries only its own headers.
        wire.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
        wire.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
        wire.setTransferTimeout(request.transferTimeoutMs);

        QNetworkReply* started = nullptr;
        if (request.method == "GET")
            started = m_manager->get(wire);
        else if (request.method == "POST")
            started = m_manager->post(wire, request.body);
        else
            started = m_manager->sendCustomRequest(wire, request.method, request.body);
        std::unique_ptr<QNetworkReply, DeleteLater> reply(started);
        bool finished = reply->isFinished();
        if (!finished && !(request.deadline.hasExpired() && !request.deadline.isForever())) {
            // Named before the co_await: GCC 12 mishandles temporaries inside it.
            auto waiter = qCoro(reply.get());
            auto waiting = waiter.waitForFinished(remaining(request.deadline));
            finished = co_await std::move(waiting);
        }
        if (!finished) {
            reply->disconnect();
            reply->abort();
            result = RawReply{};
            result.deadlineExpired = true;
            result.finalUrl = url;
            co_return result;
        }

        result = RawReply{};
        result.finalUrl = url;
        result.error = reply->error();
        result.errorText = reply->errorString();
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (status.isValid() && errorKeepsAnswer(result.error)) {
            result.status = status.toInt();
            for (const auto& [name, value] : reply->rawHeaderPairs())
                result.headers[QString::fromLatin1(name).toLower()].append(QString::fromLatin1(value));
            result.body = reply->readAll();
        } else {
            result.timedOut = request.transferTimeoutMs > 0
                && (result.error == QNetworkReply::OperationCanceledError
                    || result.error == QNetworkReply::TimeoutError);
        }

        if (!result.status || !isRedirectStatus(*result.status) || request.maxRedirects <= 0)
            co_return result;
        const QByteArray location = reply->rawHeader("Location");
        const QUrl next = url.resolved(QUrl::fromEncoded(location));
        const QString scheme = next.scheme().toLower();
        if (location.isEmpty() || !next.isValid() || (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
            co_return result; // nowhere to go: the redirect itself is the answer
        if (redirects >= request.maxRedirects) {
            result = RawReply{};
            result.finalUrl = url;
            result.tooManyRedirects = true;
            result.error = QNetworkReply::TooManyRedirectsError;
            result.errorText = QStringLiteral("more than %1 redirects").arg(request.maxRedirects);
            co_return result;
        }
        headers = headersForRedirect(headers, url, next);
        url = next;
    }
}
