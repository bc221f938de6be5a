#pragma once

// What a repository does when a service call fails: the one place that decides it.
//
// The failures (core/network/gateway_failure.h, core/json/json_fields.h):
//  - ServiceFailure: the service refused (an error status) or the network failed (time-out,
//    connection, TLS). The gateway's interceptor has already printed "ERROR [status] => DATA:"
//    with the body cut to a few hundred characters.
//  - DecodeError (and AnswerRefused, one of them): the answer came but could not be read.
//  - Any other std::exception: the 45-second bound (OverallTimeout), no HTTP client yet
//    (NoHttpClient), the token store.
//
// Every repository method runs its call under one of these policies. A failure the policy
// absorbs gives the method's neutral result, `T{}`: an empty list, nothing, false. A failure
// it does not absorb reaches the page unchanged.
//
// | policy             | ServiceFailure                 | any other std::exception      | used by            |
// | ServiceFailureOnly | neutral, silent                | reaches the page              | MainRepository     |
// | LogEverything      | logged, neutral                | logged, neutral               | Profile, Bookmark, |
// |                    |                                |                               | Plan's plan list   |
// | TellViewer         | its "message" on red (an empty | logged, "no proper answer" on | Plan's discount    |
// |                    | bar without one), neutral      | red, neutral                  | and buy, Auth's    |
// |                    |                                |                               | account operations |
// | TellSignIn         | its "message" on red00 ("an    | logged, "no proper answer" on | Auth's sign-in     |
// |                    | unexpected error" without one) | red00, neutral                |                    |
// | Background         | logged                         | logged (so is a non-standard  | writes nobody      |
// |                    |                                | exception)                    | waits for          |
//
// So the catalogue pages see a decoding failure or the overall time-out and show their
// "could not read" message with a retry; the account pages get a plain result; the plan and
// sign-in pages get a plain result and the viewer has been told why (showUserMessage, which
// the window turns into a snackbar).
//
// What is logged: one console line "<what> failed: <reason>", where <what> names the endpoint
// ("/plan-buy") and <reason> is the failure's own text (for a ServiceFailure "HTTP 500" or the
// network's error without the address's query; for a DecodeError the key and the JSON types),
// on one line and cut to `maxLoggedBodyChars` (log_text.h). Never a body, a token or a query.
//
// Coroutine rule (tests/coroutines): only a local or a temporary is co_returned.

#include "core/json/answer_shapes.h"
#include "core/json/json_fields.h"
#include "core/network/http_handler.h"

#include <QCoroTask>
#include <QList>

#include <optional>
#include <type_traits>
#include <utility>

namespace tavora::net {

enum class FailurePolicy {
    ServiceFailureOnly,
    LogEverything,
    TellViewer,
    TellSignIn,
    Background,
};

// Applies `policy` to the exception being handled; call it only inside a `catch (...)` block.
// Returns when the policy absorbs the failure (after logging and telling as the table says);
// rethrows it otherwise. `what` names the call in the log.
void absorbFailure(FailurePolicy policy, const char* what);

// `work`'s value, or `T{}` when it fails and `policy` absorbs the failure. `what` must be a
// literal (it is read after the caller has returned).
template <class T> QCoro::Task<T> guardedCall(QCoro::Task<T> work, FailurePolicy policy, const char* what)
{
    try {
        T value = co_await work;
        co_return value;
    } catch (...) {
        absorbFailure(policy, what);
    }
    co_return T{};
}

// The answer of `pending` read by `decode(HttpResponse&)` (which throws DecodeError for an
// answer of the wrong shape), or the neutral result when `policy` absorbs the failure.
template <class Decode, class T = std::invoke_result_t<Decode&, HttpResponse&>>
QCoro::Task<T> repositoryCall(QCoro::Task<HttpResponse> pending, FailurePolicy policy, const char* what, Decode decode)
{
    try {
        HttpResponse response = co_await pending;
        T value = decode(response);
        co_return value;
    } catch (...) {
        absorbFailure(policy, what);
    }
    co_return T{};
}

// The common answers.

// A JSON array of records, each read by T::fromJson.
template <class T>
QCoro::Task<QList<T>> listCall(QCoro::Task<HttpResponse> pending, FailurePolicy policy, const char* what)
{
    return repositoryCall(std::move(pending), policy, what, [what](const HttpResponse& response) {
        return json::jsonio::listAnswer<T>(response.data, what);
    });
}

// A JSON object read by T::fromJson.
template <class T>
QCoro::Task<std::optional<T>> recordCall(QCoro::Task<HttpResponse> pending, FailurePolicy policy, const char* what)
{
    return repositoryCall(std::move(pending), policy, what, [what](const HttpResponse& response) {
        json::jsonio::requireObject(response.data, what);
        return std::optional<T>(T::fromJson(response.data));
    });
}

// A JSON object kept as the service sent it.
QCoro::Task<std::optional<json::jsonio::Json>> objectCall(QCoro::Task<HttpResponse> pending, FailurePolicy policy,
                                                          const char* what);

// True once the service has accepted (any answer of status 200..299, whatever its body).
QCoro::Task<bool> acceptedCall(QCoro::Task<HttpResponse> pending, FailurePolicy policy, const char* what);

// Starts `work` without waiting for it (FailurePolicy::Background): its result is dropped and
// any failure is only logged, so nothing reaches the event loop.
template <class T> void runInBackground(QCoro::Task<T> work, const char* what)
{
    guardedCall(std::move(work), FailurePolicy::Background, what);
}

} // namespace tavora::net
