/*
 * Turns a failed reply into one console line, a possible sign-in request and a ServiceFailure. The
 * failure is returned, not thrown, so the caller decides what to raise. Whether a status arrived
 * steers everything: with one, the decoded body is printed and kept; without one, the transport's
 * error text describes the failure.
 */
#include "core/network/failure_interceptor.h"

#include "core/network/log_text.h"
#include "core/network/unauthorized_hook.h"

#include <QDebug>

namespace tavora::net {

namespace {

ServiceFailureKind kindOf(const RawReply& reply)
{
    // A status outranks the flags and error code below, so a 500 is a BadResponse even if a
    // network error is set as well.
    if (reply.status)
        return ServiceFailureKind::BadResponse;
    // Qt reports an expired transfer time-out as a cancelled operation, so this flag has to be
    // tested before the error code.
    if (reply.timedOut)
        return ServiceFailureKind::Timeout;
    if (reply.tooManyRedirects)
        return ServiceFailureKind::TooManyRedirects;
    switch (reply.error) {
    case QNetworkReply::SslHandshakeFailedError:
        return ServiceFailureKind::Tls;
    case QNetworkReply::OperationCanceledError:
        return ServiceFailureKind::Cancelled;
    default:
        return ServiceFailureKind::Connection;
    }
}

} // namespace

// A string body is printed without JSON quotes, anything else as compact JSON. Invalid UTF-8 is
// replaced there, since dump() would throw on it by default.
QString bodyText(const nlohmann::ordered_json& body)
{
    // The body is a tree the gateway has checked (a few dozen levels at most), so printing
    // it cannot run deep; only its head reaches the console.
    const QString text = body.is_string() ? QString::fromStdString(body.get<std::string>())
                                          : QString::fromStdString(body.dump(
                                                -1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    return clipForLog(text);
}

ServiceFailure interceptFailure(const RawReply& reply, const nlohmann::ordered_json& body,
                                std::optional<bool> isRedirectingStatusCode)
{
    const QString status = reply.status ? QString::number(*reply.status) : QStringLiteral("null");
    const QString data = reply.status ? bodyText(body) : QStringLiteral("null");
    const QString line = QLatin1String("ERROR [") + status + QLatin1String("] => DATA: ") + data;
    qWarning().noquote() << line;

    // An absent flag counts as true: a 401 without the flag asks for sign-in, a 401 with false is
    // only printed and returned.
    if (reply.status && (*reply.status == 401 || *reply.status == 403) && isRedirectingStatusCode.value_or(true))
        notifyUnauthorized();

    const QString message = reply.status ? QStringLiteral("HTTP %1").arg(*reply.status)
                                         : scrubAddress(reply.errorText, reply.finalUrl);
    return ServiceFailure(kindOf(reply), reply.status, reply.status ? body : nlohmann::ordered_json(), message);
}

} // namespace tavora::net
