#include "core/network/http_handler.h"

#include "config/di/locator.h"
#include "core/network/failure_interceptor.h"
#include "core/network/gateway_timeouts.h"
#include "core/network/http_client.h"
#include "core/settings/app_settings.h"
#include "core/storage/app_data.h"

namespace {

constexpr int kMaxRedirects = 5;

std::shared_ptr<HttpTransport> registeredTransport()
{
    if (!locator().isRegistered<HttpClient>())
        throw NoHttpClient();
    return locator().get<HttpClient>().transport();
}

QDeadlineTimer overallDeadline()
{
    return QDeadlineTimer(gatewayTimeouts().second * gatewayTimeouts().overallSeconds);
}

RawHeaders wireHeaders(const HttpHeaderMap& headers)
{
    RawHeaders raw;
    for (auto it = headers.cbegin(); it != headers.cend(); ++it)
        raw.push_back({it.key().toLatin1(), it.value().toUtf8()});
    return raw;
}

// Sends the request and turns the reply into a response or a failure.
QCoro::Task<HttpResponse> perform(std::shared_ptr<HttpTransport> transport, RawRequest request,
                                  std::optional<bool> isRedirectingStatusCode)
{
    const QUrl requested = request.url;
    RawReply reply = co_await transport->send(std::move(request));
    if (reply.deadlineExpired)
        throw OverallTimeout();

    const QString contentType = reply.headers.value(QStringLiteral("content-type")).join(QLatin1Char(','));
    nlohmann::ordered_json data = reply.status ? decodeResponseBody(reply.body, contentType)
                                               : nlohmann::ordered_json();
    if (!reply.status || *reply.status < 200 || *reply.status > 299)
        throw interceptFailure(reply, data, isRedirectingStatusCode);

    HttpResponse response;
    response.statusCode = *reply.status;
    response.headers = reply.headers;
    response.data = std::move(data);
    response.bytes = reply.body;
    response.requestedUrl = requested;
    response.realUrl = reply.finalUrl;
    co_return response;
}

QCoro::Task<HttpResponse> get(std::shared_ptr<HttpTransport> transport, QString url, HttpGetOptions options,
                              QDeadlineTimer deadline)
{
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
    request.transferTimeoutMs = int((gatewayTimeouts().second * options.sendAndReciveTimout).count());
    request.maxRedirects = kMaxRedirects;
    request.deadline = deadline;
    co_return co_await perform(std::move(transport), std::move(request), std::nullopt);
}

QCoro::Task<HttpResponse> post(std::shared_ptr<HttpTransport> transport, QString url,
                               nlohmann::ordered_json body, HttpPostOptions options, QDeadlineTimer deadline)
{
    RawRequest request;
    request.method = "POST";
    request.url = QUrl(url);
    request.headers = wireHeaders(options.headers.isEmpty() ? requestHeader() : options.headers);
    request.body = QByteArray::fromStdString(body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    request.deadline = deadline;
    co_return co_await perform(std::move(transport), std::move(request), options.isRedirectingStatusCode);
}

} // namespace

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

nlohmann::ordered_json decodeResponseBody(const QByteArray& bytes, const QString& contentType)
{
    if (bytes.isEmpty())
        return nullptr;
    if (contentType.isEmpty() || contentType.contains(QLatin1String("json"), Qt::CaseInsensitive)) {
        auto decoded = nlohmann::ordered_json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
        if (!decoded.is_discarded())
            return decoded;
    }
    return QString::fromUtf8(bytes).toStdString();
}

QCoro::Task<HttpResponse> httpGet(QString url, HttpGetOptions options)
{
    auto transport = registeredTransport();
    const QDeadlineTimer deadline = overallDeadline();
    HttpResponse response = co_await get(std::move(transport), std::move(url), std::move(options), deadline);
    co_return response;
}

QCoro::Task<HttpResponse> httpGetWithToken(QString url)
{
    auto transport = registeredTransport();
    const QDeadlineTimer deadline = overallDeadline();
    const QString token = co_await AppData::getAccessToken();
    HttpGetOptions options;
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
    options.isRedirectingStatusCode = isRedirectingStatusCode;
    co_return co_await post(std::move(transport), std::move(url), std::move(body), std::move(options), deadline);
}
