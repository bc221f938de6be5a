#include "core/network/http_transport.h"

#include "core/utils/worker_task.h"

#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QCoroSignal>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslSocket>
#include <QThread>
#include <QTimer>

#include <chrono>

namespace tavora::net {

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
    return code == 0 || (code >= 200 && code < 300) || (code >= 400 && code < 500) ||
           error == QNetworkReply::ProtocolInvalidOperationError;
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
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && defaultPort(a) == defaultPort(b);
}

// Ends the transfer as soon as the answer announces or delivers more than `cap` bytes.
void capBody(QNetworkReply* reply, qint64 cap, const std::shared_ptr<bool>& tooLarge)
{
    const auto stop = [reply, tooLarge] {
        if (*tooLarge)
            return;
        *tooLarge = true;
        reply->abort();
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, cap, stop] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > cap)
            stop();
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [cap, stop](qint64 received, qint64) {
        if (received > cap)
            stop();
    });
}

// How far the network thread may read ahead of the UI thread. Unbounded, a fast host sending
// past the cap queued tens of megabytes before the abort was seen, and taking them off the
// reply held the UI thread up for 20-80 ms; bounded, the transfer waits for the UI thread.
constexpr qint64 kReadAheadBytes = 256 * 1024;

// The answer's bytes, taken off the reply as they arrive. Each network read reaches the reply
// as one block, and reading a reply that holds one block hands that block over without a copy.
struct GatheredBody {
    QList<QByteArray> pieces;
    qsizetype size = 0;

    void take(QNetworkReply* reply)
    {
        QByteArray piece = reply->readAll();
        size += piece.size();
        if (!piece.isEmpty())
            pieces.append(std::move(piece));
    }
};

std::shared_ptr<GatheredBody> gatherBody(QNetworkReply* reply)
{
    auto body = std::make_shared<GatheredBody>();
    QObject::connect(reply, &QIODevice::readyRead, reply, [reply, body] { body->take(reply); });
    return body;
}

// Above this size the pieces are joined on a worker: copying an answer near the 8 MB bound
// held the UI thread up for tens of milliseconds (hundreds under a sanitizer).
constexpr qsizetype kJoinInPlaceBytes = 64 * 1024;

QByteArray joined(const QList<QByteArray>& pieces, qsizetype size)
{
    QByteArray whole;
    whole.reserve(size);
    for (const QByteArray& piece : pieces)
        whole.append(piece);
    return whole;
}

QCoro::Task<QByteArray> joinedBody(GatheredBody body)
{
    if (body.pieces.size() == 1) {
        QByteArray only = std::move(body.pieces.first());
        co_return only;
    }
    if (body.size <= kJoinInPlaceBytes) {
        QByteArray whole = joined(body.pieces, body.size);
        co_return whole;
    }
    auto join = [body = std::move(body)] { return joined(body.pieces, body.size); };
    QCoro::Task<QByteArray> joining = app::onWorker(std::move(join));
    QByteArray whole = co_await joining;
    co_return whole;
}

// The application object, when this thread is its own; null otherwise (no parent then).
QObject* applicationOnThisThread()
{
    QCoreApplication* app = QCoreApplication::instance();
    return app && app->thread() == QThread::currentThread() ? app : nullptr;
}

bool g_endHooked = false; // endWaitingRequests is registered with the current application

// The object name of the managers made by newManager(), so the application's tear-down finds
// its own among the application object's children.
const QString kManagerName = QStringLiteral("tavoraTransport");

QList<QNetworkAccessManager*> ownManagers(QCoreApplication* app)
{
    return app->findChildren<QNetworkAccessManager*>(kManagerName, Qt::FindDirectChildrenOnly);
}

// Runs as the application object goes, while it is still whole.
// - A request still waiting then (a host that never answers) would never end: no event loop
//   runs any more, so the coroutines waiting for it, and what they hold, would stay behind.
//   Each is aborted, and the queued resumptions are delivered, so they end as a cancelled
//   request does. A coroutine that ends that way may send again (a retry, or the next step of
//   a picture load), so this repeats until a round finds nothing waiting.
// - Then the managers are deleted. Each runs its HTTP work on a thread of its own, which must
//   be stopped while the application object still delivers events: left to the application's
//   own tear-down of its children, that thread can deliver an event just as the application
//   object is cleared, and the process crashes on its way out.
void endWaitingRequests()
{
    QCoreApplication* app = QCoreApplication::instance();
    g_endHooked = false;
    if (!app)
        return;
    // At least kFewestRounds deliveries, even when nothing was waiting: an abort's resumption
    // can post further events (a reply's finished signal, a coroutine's next step) that take
    // more than one delivery to run out.
    constexpr int kFewestRounds = 4;
    constexpr int kMostRounds = 16;
    for (int round = 0; round < kMostRounds; ++round) {
        bool aborted = false;
        for (QNetworkAccessManager* manager : ownManagers(app)) {
            for (QNetworkReply* reply : manager->findChildren<QNetworkReply*>()) {
                if (!reply->isFinished()) {
                    reply->abort();
                    aborted = true;
                }
            }
        }
        QCoreApplication::sendPostedEvents();
        if (!aborted && round + 1 >= kFewestRounds)
            break;
    }
    qDeleteAll(ownManagers(app));
}

// A manager for this thread, owned by the application object when there is one.
QNetworkAccessManager* newManager()
{
    QObject* app = applicationOnThisThread();
    auto* manager = new QNetworkAccessManager(app);
    manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    if (app) {
        manager->setObjectName(kManagerName);
        if (!g_endHooked) {
            g_endHooked = true;
            qAddPostRoutine(endWaitingRequests);
        }
    }
    return manager;
}

} // namespace

bool isServiceOrigin(const QUrl& url, const QString& serviceHost)
{
    if (serviceHost.isEmpty() || url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0)
        return false;
    const QUrl home(QLatin1String("https://") + serviceHost);
    return home.isValid() && !home.host().isEmpty() && url.host().compare(home.host(), Qt::CaseInsensitive) == 0 &&
           url.port(443) == home.port(443);
}

RawHeaders withoutServiceSecrets(const RawHeaders& headers)
{
    RawHeaders kept;
    for (const auto& header : headers) {
        const QByteArray name = header.first.toLower();
        if (name != "authorization" && name != "x-gate-pass")
            kept.push_back(header);
    }
    return kept;
}

bool isRedirectStatus(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

RawHeaders headersForRedirect(const RawHeaders& headers, const QUrl& from, const QUrl& to)
{
    if (sameOrigin(from, to))
        return headers;
    return withoutServiceSecrets(headers);
}

HttpTransport::HttpTransport(QSslConfiguration tls, ServiceHost serviceHost)
    : m_manager(newManager())
    , m_tls(std::move(tls))
    , m_serviceHost(std::move(serviceHost))
{
}

bool HttpTransport::isServiceAddress(const QUrl& url) const
{
    return m_serviceHost && isServiceOrigin(url, m_serviceHost());
}

QNetworkAccessManager* HttpTransport::publicManager()
{
    // Its own pool: a connection opened with the client certificate is never reused for
    // another host, and a public one never for the service host.
    if (!m_publicManager) {
        m_publicManager = newManager();
    }
    return m_publicManager;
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
    // The managers are children of the application object: once it is going (static
    // tear-down) its last routine has deleted them, and they are left alone.
    if (QCoreApplication::instance()) {
        if (m_manager)
            m_manager->deleteLater();
        if (m_publicManager)
            m_publicManager->deleteLater();
    }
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
        const bool service = isServiceAddress(url);
        QNetworkRequest wire(url);
        for (const auto& [name, value] : service ? headers : withoutServiceSecrets(headers))
            wire.setRawHeader(name, value);
        if (service) {
            wire.setSslConfiguration(m_tls);
        } else {
            // As a browser: the system's roots only, no client certificate.
            QSslConfiguration open = QSslConfiguration::defaultConfiguration();
            open.setPeerVerifyMode(QSslSocket::VerifyPeer);
            wire.setSslConfiguration(open);
        }
        QNetworkAccessManager* manager = service ? m_manager.data() : publicManager();
        wire.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        // Cookies are neither stored nor sent: every request carries only its own headers.
        wire.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
        wire.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
        wire.setTransferTimeout(request.transferTimeoutMs);

        QNetworkReply* started = nullptr;
        if (request.method == "GET")
            started = manager->get(wire);
        else if (request.method == "HEAD")
            started = manager->head(wire); // a custom "HEAD" would wait for a body that never comes
        else if (request.method == "POST")
            started = manager->post(wire, request.body);
        else
            started = manager->sendCustomRequest(wire, request.method, request.body);
        std::unique_ptr<QNetworkReply, DeleteLater> reply(started);
        reply->setReadBufferSize(kReadAheadBytes);
        const auto tooLarge = std::make_shared<bool>(false);
        if (request.maxBodyBytes > 0)
            capBody(reply.get(), request.maxBodyBytes, tooLarge);
        const auto body = gatherBody(reply.get());
        // The call's bound aborts the reply, so the only thing waited for is "finished". (A
        // wait that can also end by its own timer is not safe: an answer's "finished" queued
        // just before that timer fires would be delivered after this frame is gone.)
        const auto deadlineHit = std::make_shared<bool>(false);
        QTimer bound;
        if (!reply->isFinished() && !request.deadline.isForever()) {
            const auto stop = [reply = reply.get(), deadlineHit] {
                if (reply->isFinished())
                    return;
                *deadlineHit = true;
                reply->abort();
            };
            if (request.deadline.hasExpired()) {
                stop();
            } else {
                bound.setSingleShot(true);
                QObject::connect(&bound, &QTimer::timeout, reply.get(), stop);
                bound.start(remaining(request.deadline));
            }
        }
        if (!reply->isFinished()) {
            co_await qCoro(reply.get(), &QNetworkReply::finished);
        }
        bound.stop();
        if (*deadlineHit) {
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
        if (*tooLarge) {
            reply->disconnect();
            result.tooLarge = true;
            result.errorText = QStringLiteral("the answer is larger than %1 bytes").arg(request.maxBodyBytes);
            if (status.isValid())
                result.status = status.toInt();
            co_return result;
        }
        if (status.isValid() && errorKeepsAnswer(result.error)) {
            result.status = status.toInt();
            for (const auto& [name, value] : reply->rawHeaderPairs())
                result.headers[QString::fromLatin1(name).toLower()].append(QString::fromLatin1(value));
            body->take(reply.get());
            QCoro::Task<QByteArray> joining = joinedBody(std::move(*body));
            QByteArray whole = co_await joining;
            result.body = std::move(whole);
        } else {
            result.timedOut = request.transferTimeoutMs > 0 && (result.error == QNetworkReply::OperationCanceledError ||
                                                                result.error == QNetworkReply::TimeoutError);
        }

        if (!result.status || !isRedirectStatus(*result.status) || request.maxRedirects <= 0)
            co_return result;
        const QByteArray location = reply->rawHeader("Location");
        const QUrl next = url.resolved(QUrl::fromEncoded(location));
        const QString scheme = next.scheme().toLower();
        if (location.isEmpty() || !next.isValid() ||
            (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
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

} // namespace tavora::net
