#pragma once

// Adding a link to the viewer's download list: the duplicate check, the file name (from the
// address, else from the server's HEAD answer, else the time), and the stored record.

#include "core/downloads/download_record.h"
#include "core/network/http_handler.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

namespace tavora::downloads {

class DownloadManagerProvider;

struct AddDownloadResult {
    enum Status { added, alreadyListed, failed };
    Status status = failed;
    QString message; // the Persian snackbar text
    std::optional<DownloadsModel> record;
};

// The headers the HEAD request carries to `url`: the service's headers and the token only
// when `url` is on the selected service host; nothing for any other host.
net::HttpHeaderMap headRequestHeaders(const QString& url, const QString& token);

// Asks the server behind `url` for the file's name (HEAD, 30-second receive time-out,
// redirects followed by hand so that the headers never leave the service host). A request to
// the selected service host goes over its client certificate; any other host sees a plain
// client. Nothing when the answer names no file; throws std::runtime_error (naming the host
// and path only) when the request fails.
QCoro::Task<std::optional<QString>> headFileName(QString url, QString token);

// The name of a link whose server gave none: the current time in microseconds since
// 1970-01-01 UTC, in decimal digits.
QString timeBasedFileName();

// The whole "دانلود" action for `url` of the title `title` with poster `image`. The store
// is awaited before the check and the add; "added" only for a record that was stored, which
// the state holder `downloads` then lists at once.
// `onChecked` runs once the link is known not to be listed yet (the row shows its loading
// indicator from then on). When the HEAD request fails the name falls back to the time.
QCoro::Task<AddDownloadResult> addLinkToDownloads(DownloadManagerProvider& downloads, QString url,
                                                  std::optional<QString> title, std::optional<QString> image,
                                                  std::function<void()> onChecked = {});

} // namespace tavora::downloads
