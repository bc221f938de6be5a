/*
 * Opens an address through the desktop only after its scheme passes the caller's list, and returns
 * false with a console warning otherwise.
 */
#include "core/utils/external_links.h"

#include <QDebug>
#include <QDesktopServices>

namespace tavora::app {

bool hasAllowedScheme(const QUrl& address, const QStringList& allowedSchemes)
{
    // A relative address such as "pay/1" has no scheme and is refused here, before the list is
    // consulted.
    if (!address.isValid() || address.scheme().isEmpty())
        return false;
    return allowedSchemes.contains(address.scheme(), Qt::CaseInsensitive);
}

bool openExternalLink(const QUrl& address, const QStringList& allowedSchemes)
{
    if (!hasAllowedScheme(address, allowedSchemes)) {
        // The address itself may carry tokens in its query: only its scheme is named.
        qWarning().noquote() << "not opening an address with the scheme"
                             << (address.scheme().isEmpty() ? QStringLiteral("(none)") : address.scheme().left(32));
        return false;
    }
    if (!QDesktopServices::openUrl(address)) {
        qWarning().noquote() << "the desktop did not open an address with the scheme" << address.scheme();
        return false;
    }
    return true;
}

} // namespace tavora::app
