#pragma once

#include "core/network/gateway_failure.h"
#include "core/network/http_transport.h"

#include <optional>

namespace tavora::net {

// The gateway's failure interceptor. For a failed request (no answer, or a status outside
// 200..299) it prints one line, "ERROR [" status "] => DATA: " body ("null" for both without
// an answer), asks for the sign-in page on a 401/403 answer unless the request carries
// `isRedirectingStatusCode` false, and returns the failure for the caller to throw.
ServiceFailure interceptFailure(const RawReply& reply, const nlohmann::ordered_json& body,
                                std::optional<bool> isRedirectingStatusCode);

// The console text of a decoded body, on one line, at most 300 characters.
QString bodyText(const nlohmann::ordered_json& body);

} // namespace tavora::net
