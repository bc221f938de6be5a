/*
 * Joins the selected host's domain to fixed https paths; a port in the domain stays in place.
 */
#include "core/network/constants.h"

#include "core/network/host_selection.h"

namespace tavora::net {

QString Constants::baseUrl()
{
    return QLatin1String("https://") + hostSelection().domain + QLatin1String("/wp-json/api/v1");
}

QString Constants::baseWindowsUrl()
{
    return baseUrl() + QLatin1String("/p/windows");
}

} // namespace tavora::net
