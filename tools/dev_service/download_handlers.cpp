/*
 * Takes a download name from the request path and offers a short fixed body under it.
 */
#include "download_handlers.h"

#include <string_view>

namespace devservice {

void handleDownloadLink(const RequestContext&, const httplib::Request& req, httplib::Response& res)
{
    std::string_view name = req.path;
    // The path must start with the prefix, as remove_prefix does not check the length.
    name.remove_prefix(std::string_view("/dl/").size());
    if (!name.empty() && name.back() == '/')
        name.remove_suffix(1);
    res.status = 200;
    // A quote inside the name would end the quoted header value early.
    if (!name.empty() && name != "-" && name.find('"') == std::string_view::npos)
        res.set_header("Content-Disposition", "attachment; filename=\"" + std::string(name) + "\"");
    res.set_content("not a real film\n", "video/x-matroska");
}

} // namespace devservice
