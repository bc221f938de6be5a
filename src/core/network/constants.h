#pragma once

#include <QString>

namespace tavora::net {

// The service's base addresses. Both are built from the selected host at every call, so a
// change of host applies to the next request.
struct Constants {
    // "https://" + domain + "/wp-json/api/v1"
    static QString baseUrl();
    // "https://" + domain + "/wp-json/api/v1/p/windows"
    static QString baseWindowsUrl();
};

} // namespace tavora::net
