#pragma once

#include <QString>

namespace tavora::downloads {

// The one place that names a downloaded file. The links page stores the result as the
// record's `fileName` and `id`; the engine saves the file under that same name.

// A name for the file behind `url`: the last path segment, percent-decoded and without
// the query (or `suggestedName`, e.g. from a Content-Disposition header, when given),
// made safe by `sanitizeFileName`, with a short stable hash of the full address before
// the extension, so that two different links never get one name ("E01-1a2b3c4d.mkv").
// Never empty: a link without a usable name gets "download-<hash>".
QString downloadFileName(const QString& url, const QString& suggestedName = {});

// True when the address's last path segment gives a name (the links page otherwise asks
// the server for one).
bool urlHasFileName(const QString& url);

// A name that stays inside the download folder: no path separators, no "..", no control
// or direction-override characters, no leading dots, at most `maxFileNameBytes` UTF-8
// bytes (the extension kept). Empty when nothing usable is left.
QString sanitizeFileName(const QString& name);

inline constexpr int maxFileNameBytes = 180;

} // namespace tavora::downloads
