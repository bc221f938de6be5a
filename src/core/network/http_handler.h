#pragma once

#include "core/network/gateway_failure.h"

#include <QByteArray>
#include <QCoroTask>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <nlohmann/json.hpp>

namespace tavora::net {

class HttpTransport;

// The gateway: every call to the service goes through these four operations. Each reads the
// registry's HTTP client when it is called, sends the request with the service's headers and
// either returns the answer (status 200..299) or throws:
//  - ServiceFailure: an error status, a send/receive time-out, a connection or TLS failure;
//    it has printed "ERROR [status] => DATA: body" and, on 401/403, sent the user to sign-in;
//  - OverallTimeout: the request's 45-second bound expired (nothing printed);
//  - NoHttpClient: no client is registered yet;
//  - AnswerRefused (a DecodeError): the answer is larger than 8 MB or nested deeper than 64
//    levels; the transfer is cut there and no tree is built.

using HttpHeaderMap = QMap<QString, QString>;

struct HttpResponse {
    HttpResponse() = default;
    HttpResponse(const HttpResponse&) = default;
    HttpResponse(HttpResponse&&) noexcept = default;
    HttpResponse& operator=(const HttpResponse&) = default;
    HttpResponse& operator=(HttpResponse&&) noexcept = default;
    // A large decoded tree (millions of nodes near the size bound) is freed on a worker
    // thread: freeing it where the answer was used would hold the UI thread up.
    ~HttpResponse();

    int statusCode = 0;
    QMap<QString, QStringList> headers; // lower-case names
    nlohmann::ordered_json data;        // the JSON body decoded; a string for any other body
    QByteArray bytes;                   // the body as received
    QUrl requestedUrl;                  // the address the call was made with
    QUrl realUrl;                       // the address that answered (after redirects)
};

struct HttpGetOptions {
    HttpHeaderMap headers;             // empty: `requestHeader()`
    int sendAndReciveTimout = 30;      // seconds, both for sending and for receiving
    bool sendTokenIfAvailable = false; // add "Authorization" when a token is stored
};

struct HttpPostOptions {
    HttpHeaderMap headers;               // empty: `requestHeader()`
    bool isRedirectingStatusCode = true; // false: a 401/403 answer does not open sign-in
};

// The service's default headers: "Content-Type", "Accept", "User-Agent", "x-gate-pass",
// "Environment".
HttpHeaderMap requestHeader();

// The headers of the operations with a token: "Authorization" ("Bearer " + token) when
// `withAuthorization`, "Content-Type", "Accept", "User-Agent", "x-gate-pass".
HttpHeaderMap tokenHeader(const QString& token, bool withAuthorization);

// The registered HTTP client's transport (the selected host's certificate and connections),
// or null while no client is registered.
std::shared_ptr<HttpTransport> serviceTransport();

QCoro::Task<HttpResponse> httpGet(QString url, HttpGetOptions options = {});
// GET with the token headers; "Authorization" is left out while nobody is signed in.
QCoro::Task<HttpResponse> httpGetWithToken(QString url);
// POST of `body` as a JSON object.
QCoro::Task<HttpResponse> httpPost(QString url, nlohmann::ordered_json body, HttpPostOptions options = {});
// POST with the token headers; "Authorization" is always sent ("Bearer " alone without a token).
QCoro::Task<HttpResponse> httpPostWithToken(QString url, nlohmann::ordered_json body,
                                            bool isRedirectingStatusCode = true);

// Decodes an answer's body as the response's `data`: JSON when it is JSON (null when empty),
// the body's text otherwise. Throws AnswerRefused when JSON breaks the answer bounds.
nlohmann::ordered_json decodeResponseBody(const QByteArray& bytes, const QString& contentType);

} // namespace tavora::net
