#include "core/player/playable_address.h"

namespace tavora::player {

bool isPlayableAddress(const QUrl& address, bool viaYtdl)
{
    if (!address.isValid() || address.host().isEmpty())
        return false;
    const QString scheme = address.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    return scheme == QLatin1String("http") && !viaYtdl;
}

bool isPlayableAddress(const QString& address, bool viaYtdl)
{
    // The engine reads the protocol from the text before "://", so the text has to begin with
    // the scheme the parsed address reports.
    const QUrl url(address, QUrl::StrictMode);
    if (!isPlayableAddress(url, viaYtdl))
        return false;
    return address.startsWith(url.scheme() + QLatin1String("://"), Qt::CaseInsensitive);
}

} // namespace tavora::player
