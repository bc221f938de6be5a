/*
 * Sends the service's GET and POST requests and turns each reply into an HttpResponse or an
 * exception. The public calls fix the transport and deadline first, then get() or post() builds
 * the raw request, and perform() sends it, decodes the body and sorts the outcomes. Large bodies
 * are parsed on a worker thread and their trees are freed on the thread pool. The registered
 * client, the settings and the time bounds are process-wide state, read anew for each request.
 */
#include "core/network/http_handler.h"

#include "config/di/locator.h"
#include "core/json/answer_bounds.h"
#include "core/network/failure_interceptor.h"
#include "core/network/gateway_timeouts.h"
#include "core/network/http_client.h"
#include "core/network/log_text.h"
#include "core/settings/app_settings.h"
#include "core/storage/app_data.h"
#include "core/utils/worker_task.h"

#include <QDebug>
#include <QThreadPool>

using namespace tavora::app;
using namespace tavora::di;
using namespace tavora::json;
using namespace tavora::settings;
using namespace tavora::storage;

namespace tavora::net {

namespace {

constexpr int kMaxRedirects = 5;

// An answer broke a bound (too large, nested too deep). An error status still prints the
// interceptor's line (with the reason in place of the body) and still opens sign-in on a
// 401/403; either way the caller gets a decoding failure.
[[noreturn]] void refuse(const RawReply& reply, const QString& reason, std::optional<bool> isRedirectingStatusCode)
{
    // A refused answer with a success status gets its own line, because interceptFailure() would
    // print it as an ERROR with status 200.
    if (reply.status && *reply.status >= 200 && *reply.status <= 299)
        qWarning().noquote() << QLatin1String("answer refused from ") + logAddress(reply.finalUrl) +
                                    QLatin1String(": ") + reason;
    else
        (void)interceptFailure(reply, QString(QLatin1String("<refused: ") + reason + QLatin1Char('>')).toStdString(),
                               isRedirectingStatusCode);
    // The failure built by interceptFailure() is dropped; it was called for its console line and
    // sign-in request only.
    throw AnswerRefused(reason.toStdString());
}

std::shared_ptr<HttpTransport> registeredTransport()
{
    std::shared_ptr<HttpTransport> transport = serviceTransport();
    if (!transport)
        throw NoHttpClient();
    return transport;
}

QDeadlineTimer overallDeadline()
{
    // With the default values this is 1000 ms times 45, so 45 seconds from the moment of the call.
    return QDeadlineTimer(gatewayTimeouts().second * gatewayTimeouts().overallSeconds);
}

RawHeaders wireHeaders(const HttpHeaderMap& headers)
{
    RawHeaders raw;
    for (auto it = headers.cbegin(); it != headers.cend(); ++it)
        raw.push_back({it.key().toLatin1(), it.value().toUtf8()});
    return raw;
}

// Answers above this size are parsed on a worker thread: one near the 8 MB bound takes a good
// part of a second to parse, and the UI thread must not wait for it. Smaller ones parse in
// well under a millisecond where they arrived.
constexpr qsizetype kParseInPlaceBytes = 64 * 1024;

QCoro::Task<nlohmann::ordered_json> decodeBody(QByteArray body, QString contentType)
{
    // A body of exactly 65536 bytes is still parsed in place; one byte more goes to a worker.
    if (body.size() <= kParseInPlaceBytes) {
        nlohmann::ordered_json data = decodeResponseBody(body, contentType);
        co_return data;
    }
    // The lambda owns the body and content type, so the worker does not depend on this coroutine's
    // parameters.
    auto decode = [body = std::move(body), contentType = std::move(contentType)] {
        return decodeResponseBody(body, contentType);
    };
    QCoro::Task<nlohmann::ordered_json> decoding = onWorker(std::move(decode));
    nlohmann::ordered_json data = co_await decoding;
    co_return data;
}

// Sends the request and turns the reply into a response or a failure.
QCoro::Task<HttpResponse> perform(std::shared_ptr<HttpTransport> transport, RawRequest request,
                                  std::optional<bool> isRedirectingStatusCode)
{
    // Copied now because the request is moved into send() below, while the response still has to
    // report the address asked for.
    const QUrl requested = request.url;
    request.maxBodyBytes = jsonio::maxAnswerBytes;
    RawReply reply = co_await transport->send(std::move(request));
    // Tested first, so an expired deadline does not reach the interceptor and prints nothing here,
    // even if a status had already arrived.
    if (reply.deadlineExpired)
        throw OverallTimeout();
    // refuse() never returns, so a cut-off body is not decoded.
    if (reply.tooLarge)
        refuse(reply, reply.errorText, isRedirectingStatusCode);

    const QString contentType = reply.headers.value(QStringLiteral("content-type")).join(QLatin1Char(','));
    nlohmann::ordered_json data;
    // Bodies of error statuses are decoded too, since the failure carries them; without a status,
    // data stays null.
    if (reply.status) {
        try {
            QCoro::Task<nlohmann::ordered_json> decoding = decodeBody(reply.body, contentType);
            data = co_await decoding;
        } catch (const AnswerRefused& refused) {
            // The bound was broken during decoding, where the reply is not known; refuse() adds
            // the console line and the sign-in rule, then throws AnswerRefused again.
            refuse(reply, QString::fromUtf8(refused.what()), isRedirectingStatusCode);
        }
    }
    // A redirect status that ends up here, such as 302, is a failure like any 4xx or 5xx.
    if (!reply.status || *reply.status < 200 || *reply.status > 299)
        throw interceptFailure(reply, data, isRedirectingStatusCode);

    HttpResponse response;
    response.statusCode = *reply.status;
    response.headers = reply.headers;
    response.data = std::move(data);
    // The raw body stays beside the tree; the destructor also uses its size to judge how costly
    // the tree is to free.
    response.bytes = reply.body;
    response.requestedUrl = requested;
    response.realUrl = reply.finalUrl;
    co_return response;
}

QCoro::Task<HttpResponse> get(std::shared_ptr<HttpTransport> transport, QString url, HttpGetOptions options,
                              QDeadlineTimer deadline)
{
    // Headers given by the caller replace the default set as a whole. Passing a single header
    // therefore drops "User-Agent", "x-gate-pass" and the rest.
    HttpHeaderMap headers = options.headers.isEmpty() ? requestHeader() : options.headers;
    if (options.sendTokenIfAvailable) {
        const QString token = co_await AppData::getAccessToken();
        if (!token.isEmpty())
            headers.insert(QStringLiteral("Authorization"), QLatin1String("Bearer ") + token);
    }
    RawRequest request;
    request.method = "GET";
    request.url = QUrl(url);
    request.headers = wireHeaders(headers);
    // The option counts seconds: 30 with the default 1000 ms second gives 30000.
    request.transferTimeoutMs = int((gatewayTimeouts().second * options.sendAndReciveTimout).count());
    request.maxRedirects = kMaxRedirects;
    request.deadline = deadline;
    // A GET has no redirect flag to pass on, and the interceptor reads an absent one as true, so a
    // 401 or 403 asks for sign-in.
    co_return co_await perform(std::move(transport), std::move(request), std::nullopt);
}

QCoro::Task<HttpResponse> post(std::shared_ptr<HttpTransport> transport, QString url, nlohmann::ordered_json body,
                               HttpPostOptions options, QDeadlineTimer deadline)
{
    RawRequest request;
    request.method = "POST";
    request.url = QUrl(url);
    request.headers = wireHeaders(options.headers.isEmpty() ? requestHeader() : options.headers);
    // Invalid UTF-8 in the body is sent as replacement characters; dump() would otherwise throw
    // before anything was sent.
    request.body = QByteArray::fromStdString(
        body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    // Only the overall deadline is set here; the transfer time-out and redirect limit keep
    // RawRequest's own defaults.
    request.deadline = deadline;
    co_return co_await perform(std::move(transport), std::move(request), options.isRedirectingStatusCode);
}

} // namespace

std::shared_ptr<HttpTransport> serviceTransport()
{
    // Null means that no client is registered yet. registeredTransport() turns it into
    // NoHttpClient, while other callers can test for it.
    if (!locator().isRegistered<HttpClient>())
        return nullptr;
    return locator().get<HttpClient>().transport();
}

HttpResponse::~HttpResponse()
{
    // Small answers and plain values are cheap to free, so they are destroyed where they are.
    if (bytes.size() <= kParseInPlaceBytes || !data.is_structured())
        return;
    // Moving the tree to the heap leaves a null value in the member, so the thread that drops the
    // response does not have to walk a large tree; the pool thread deletes it.
    auto* doomed = new nlohmann::ordered_json(std::move(data));
    QThreadPool::globalInstance()->start([doomed] { delete doomed; });
}

HttpHeaderMap requestHeader()
{
    return {
        {QStringLiteral("Content-Type"), QStringLiteral("application/json")},
        {QStringLiteral("Accept"), QStringLiteral("application/json")},
        {QStringLiteral("User-Agent"), QStringLiteral("tavora")},
        {QStringLiteral("x-gate-pass"), appSettings().gatePass},
        {QStringLiteral("Environment"), QStringLiteral("development")},
    };
}

// Unlike requestHeader(), this set has no "Environment" entry. The flag alone decides whether
// "Authorization" is added; the token's text is not examined here.
HttpHeaderMap tokenHeader(const QString& token, bool withAuthorization)
{
    HttpHeaderMap headers{
        {QStringLiteral("Content-Type"), QStringLiteral("application/json")},
        {QStringLiteral("Accept"), QStringLiteral("application/json")},
        {QStringLiteral("User-Agent"), QStringLiteral("tavora")},
        {QStringLiteral("x-gate-pass"), appSettings().gatePass},
    };
    if (withAuthorization)
        headers.insert(QStringLiteral("Authorization"), QLatin1String("Bearer ") + token);
    return headers;
}

QCoro::Task<HttpResponse> httpGet(QString url, HttpGetOptions options)
{
    // Inside a coroutine the NoHttpClient thrown here is stored in the task and reaches the caller
    // when the task is awaited.
    auto transport = registeredTransport();
    const QDeadlineTimer deadline = overallDeadline();
    HttpResponse response = co_await get(std::move(transport), std::move(url), std::move(options), deadline);
    co_return response;
}

QCoro::Task<HttpResponse> httpGetWithToken(QString url)
{
    // Transport and deadline are taken before the token is awaited, so the time spent reading the
    // token counts against the bound and a client registered meanwhile does not affect this
    // request.
    auto transport = registeredTransport();
    const QDeadlineTimer deadline = overallDeadline();
    const QString token = co_await AppData::getAccessToken();
    HttpGetOptions options;
    // An empty token leaves the "Authorization" header out.
    options.headers = tokenHeader(token, !token.isEmpty());
    co_return co_await get(std::move(transport), std::move(url), std::move(options), deadline);
}

QCoro::Task<HttpResponse> httpPost(QString url, nlohmann::ordered_json body, HttpPostOptions options)
{
    auto transport = registeredTransport();
    const QDeadlineTimer deadline = overallDeadline();
    HttpResponse response = co_await post(std::move(transport), std::move(url), std::move(body), std::move(options),
                                          deadline);
    co_return response;
}

QCoro::Task<HttpResponse> httpPostWithToken(QString url, nlohmann::ordered_json body, bool isRedirectingStatusCode)
{
    auto transport = registeredTransport();
    const QDeadlineTimer deadline = overallDeadline();
    const QString token = co_await AppData::getAccessToken();
    HttpPostOptions options;
    options.headers = tokenHeader(token, true);
    // With false, a 401 or 403 answer is still thrown as a failure but does not open the sign-in
    // page.
    options.isRedirectingStatusCode = isRedirectingStatusCode;
    co_return co_await post(std::move(transport), std::move(url), std::move(body), std::move(options), deadline);
}

} // namespace tavora::net
