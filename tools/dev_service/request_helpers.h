#pragma once

// Small readers shared by the catalogue and account handlers.

#include "catalogue_json.h"
#include "service_state.h"

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace devservice {

// The rendering context of a request (its host, our media port).
RenderContext contextOf(const RequestContext& ctx, const httplib::Request& req);

// A query value as a whole number; `fallback` when absent; nothing when not a number.
std::optional<long long> queryNumber(const httplib::Request& req, const std::string& key, long long fallback);
// The last path segment after `prefix` as a whole number ("/data-post/1001").
std::optional<long long> pathId(const httplib::Request& req, const std::string& prefix);

// The request's JSON object body; answers 400 and gives nothing when it is not one.
std::optional<nlohmann::json> objectBody(const httplib::Request& req, httplib::Response& res);
// A field of the given kind; answers 400 naming the field and gives nothing when it is
// missing or of another JSON type.
std::optional<long long> intField(const nlohmann::json& body, const char* key, httplib::Response& res);
std::optional<std::string> textField(const nlohmann::json& body, const char* key, httplib::Response& res);

// Answers 401 when the request carries no token of a signed-in user.
void refuseUnsigned(httplib::Response& res);

void setOrderedJson(httplib::Response& res, int status, const Json& body);

// The items of `page` (from 1) of `perPage` elements of `all`.
Json pageOf(const Json& all, long long page, long long perPage);

} // namespace devservice
