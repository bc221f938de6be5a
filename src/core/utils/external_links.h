#pragma once

#include <QStringList>
#include <QUrl>

namespace tavora::app {

// Addresses that come from the service and are handed to the desktop (a payment page, a
// support chat) are opened only with a scheme the caller allows; anything else (file:, a
// launcher's own scheme, javascript:) is not opened and leaves one console line.
namespace ExternalSchemes {
inline const QStringList web{QStringLiteral("https"), QStringLiteral("http")};
inline const QStringList support{QStringLiteral("https"), QStringLiteral("http"), QStringLiteral("tg"),
                                 QStringLiteral("whatsapp")};
} // namespace ExternalSchemes

// True when `address` is valid and its scheme is one of `allowedSchemes` (compared without case).
bool hasAllowedScheme(const QUrl& address, const QStringList& allowedSchemes);

// Hands `address` to the desktop's default handler when its scheme is allowed; false (and one
// console line naming only the scheme) when it is not, or when the desktop refused it.
bool openExternalLink(const QUrl& address, const QStringList& allowedSchemes);

} // namespace tavora::app
