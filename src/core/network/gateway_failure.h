#pragma once

#include <QString>

#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

namespace tavora::net {

// What went wrong in a service failure.
enum class ServiceFailureKind {
    BadResponse, // an answer with a status outside 200..299
    Timeout,     // the send or receive time-out of the request expired
    Connection,  // the host could not be reached or the connection broke
    Tls,         // the TLS handshake or the client certificate failed
    Cancelled,   // the request was cancelled
    TooManyRedirects,
};

// Every failure the gateway reports derives from this.
class GatewayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A failure the gateway's interceptor saw and printed: an error status (with the answer's
// decoded body), a time-out, a connection or TLS failure, or a cancelled request.
class ServiceFailure : public GatewayError {
public:
    ServiceFailure(ServiceFailureKind kind, std::optional<int> status, nlohmann::ordered_json body,
                   const QString& message)
        : GatewayError(message.toStdString())
        , m_kind(kind)
        , m_status(status)
        , m_body(std::move(body))
    {
    }

    [[nodiscard]] ServiceFailureKind kind() const { return m_kind; }
    // The answer's status; absent when no answer came.
    [[nodiscard]] std::optional<int> status() const { return m_status; }
    // The answer's body decoded as the response's body is (null without an answer).
    [[nodiscard]] const nlohmann::ordered_json& body() const { return m_body; }

private:
    ServiceFailureKind m_kind;
    std::optional<int> m_status;
    nlohmann::ordered_json m_body;
};

// The 45-second bound of a request expired. The interceptor does not see it; nothing is printed.
class OverallTimeout : public GatewayError {
public:
    OverallTimeout()
        : GatewayError("the request did not complete in time")
    {
    }
};

// A request was made before an HTTP client was registered.
class NoHttpClient : public GatewayError {
public:
    NoHttpClient()
        : GatewayError("no HTTP client is registered yet")
    {
    }
};

// The client certificate or key could not be loaded from their PEM texts.
class CertificateError : public GatewayError {
public:
    using GatewayError::GatewayError;
};

} // namespace tavora::net
