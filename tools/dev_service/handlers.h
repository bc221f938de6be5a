#pragma once

#include "service_state.h"

#include <httplib.h>

namespace devservice {

// The version probe: the genuine port tags the answer with the ingress marker, the decoy does not.
void handleCheckVersion(const RequestContext& ctx, const httplib::Request& req, httplib::Response& res);
// Pictures from the media folder's "images" directory.
void handleImage(const RequestContext& ctx, const httplib::Request& req, httplib::Response& res);
// The fixture file named after the request path, whatever the method, or 404 when there is none.
void handleFixture(const RequestContext& ctx, const httplib::Request& req, httplib::Response& res);

} // namespace devservice
