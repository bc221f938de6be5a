#pragma once

// The one way a data source (features/*/data/data_source) calls the service: a path under one
// of the service's bases, and a body for a POST. The base address is read from the selected
// host at the call (Constants), so a change of host applies to the next request. The path is
// sent as given: every value written into it must already be percent-encoded (queryValue).
// Each function starts the gateway's request and returns its task; what it throws is listed
// in http_handler.h.

#include "core/network/http_handler.h"

#include <QCoroTask>
#include <QString>

#include <nlohmann/json.hpp>

namespace tavora::net {

enum class ServiceBase {
    Api,     // "https://<host>/wp-json/api/v1"
    Windows, // "https://<host>/wp-json/api/v1/p/windows"
};

// The full address of `path` under `base`.
QString serviceUrl(const QString& path, ServiceBase base = ServiceBase::Api);

// GET without the token (unless `options.sendTokenIfAvailable`).
QCoro::Task<HttpResponse> serviceGet(const QString& path, ServiceBase base = ServiceBase::Api,
                                     HttpGetOptions options = {});
// GET with the token headers; "Authorization" only while somebody is signed in.
QCoro::Task<HttpResponse> serviceGetWithToken(const QString& path);
// POST of `body` without the token.
QCoro::Task<HttpResponse> servicePost(const QString& path, nlohmann::ordered_json body);
// POST of `body` (an empty object by default) with the token; `isRedirectingStatusCode` false:
// a 401/403 answer does not open sign-in.
QCoro::Task<HttpResponse> servicePostWithToken(const QString& path,
                                               nlohmann::ordered_json body = nlohmann::ordered_json::object(),
                                               bool isRedirectingStatusCode = true);

} // namespace tavora::net
