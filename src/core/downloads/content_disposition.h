#pragma once

#include <QByteArray>
#include <QString>

namespace tavora::downloads {

// The file name a Content-Disposition header gives, as HTTP defines it: "filename*" (an
// RFC 8187 value such as UTF-8''%E2%82%AC.mkv) wins over "filename" (a token or a quoted
// string with backslash escapes). Not yet made safe for the disk; empty when there is none.
QString contentDispositionFileName(const QByteArray& header);

} // namespace tavora::downloads
