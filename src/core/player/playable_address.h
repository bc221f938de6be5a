#pragma once

#include <QString>
#include <QUrl>

namespace tavora::player {

// Whether an address from the service may be handed to the video engine. libmpv opens much
// more than web addresses: local files ("file://" or a bare path), edit lists ("edl://"),
// capture devices ("av://"), sockets ("tcp://", "fd://"), shares ("smb://") and so on. Only
// "http" and "https" addresses with a host go through; the ytdl hook (yt-dlp, the YouTube
// panel) takes "https" only.
bool isPlayableAddress(const QUrl& address, bool viaYtdl = false);

// The same test on the text exactly as it would be handed to the engine: the text itself must
// start with the allowed scheme (no leading blanks or other tricks the engine reads otherwise).
bool isPlayableAddress(const QString& address, bool viaYtdl = false);

} // namespace tavora::player
