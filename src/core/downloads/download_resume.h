#pragma once

#include "core/downloads/download_progress.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace tavora::downloads {

// What lets a cut transfer go on where it stopped: beside "<name>.part" lies
// "<name>.part.validator", naming the address, the file's ETag or Last-Modified and its full
// size as the host gave them when the part was begun. A resumed request asks for the bytes
// after the part with Range and, through If-Range, only of that same version of the file.
namespace downloadresume {

inline const QString validatorSuffix = QStringLiteral(".validator");

struct Validator {
    QString url;
    QByteArray etag;         // as the host sent it, quotes included
    QByteArray lastModified; // the HTTP date as sent
    qint64 total = -1;       // the whole file's size; -1 when the host did not say

    // The If-Range value: a strong ETag, else Last-Modified; empty when neither can be used.
    [[nodiscard]] QByteArray ifRange() const;
};

std::optional<Validator> readValidator(const QString& path);
// Written and flushed to disk before the first byte of the body goes into the part.
bool writeValidator(const QString& path, const Validator& validator);

// "bytes 100-999/1000". The total is -1 for "*".
struct ContentRange {
    qint64 first = 0;
    qint64 last = 0;
    qint64 total = -1;
};
std::optional<ContentRange> parseContentRange(QByteArrayView header);

// Where a transfer of `url` into `partPath` starts: the part's length when a validator for
// the same address can check it and the part is not longer than the file; 0 otherwise.
struct ResumePoint {
    qint64 offset = 0;
    Validator validator;
};
ResumePoint resumePoint(const QString& partPath, const QString& url);

// How much of the file a part already holds (an empty report when the size is unknown).
// Reads only the part's size and its validator.
DownloadProgress keptProgress(const QString& partPath, const QString& url);

} // namespace downloadresume

} // namespace tavora::downloads
