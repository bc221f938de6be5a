#pragma once

#include "service_state.h"

#include <httplib.h>

namespace devservice {

// "/dl/<name>/": a file offered by the service host under an address without a file name.
// HEAD (and GET) answer with "Content-Disposition: attachment; filename="<name>"" and a few
// bytes; "/dl/-/" names no file.
void handleDownloadLink(const RequestContext& ctx, const httplib::Request& req, httplib::Response& res);

} // namespace devservice
