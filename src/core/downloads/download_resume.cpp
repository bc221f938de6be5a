/*
 * Decides whether a partly downloaded file can be continued and from which byte. A small JSON file
 * beside the part records the address, version marks and size; it is read back and compared with
 * the part on disk before an offset is given. Whatever is missing, unreadable or mismatched yields
 * offset 0, meaning a start from the beginning. The Content-Range parser stands apart and turns a
 * header into checked numbers.
 */
#include "core/downloads/download_resume.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <charconv>

namespace tavora::downloads {

namespace downloadresume {
namespace {

std::optional<qint64> number(QByteArrayView text)
{
    qint64 value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be one number: "12x" stops before the end, and "-5" parses but is
    // refused as negative.
    if (text.isEmpty() || ec != std::errc() || ptr != end || value < 0)
        return std::nullopt;
    return value;
}

} // namespace

QByteArray Validator::ifRange() const
{
    // The size test rules out a lone quote, which both starts and ends with the same character.
    if (etag.startsWith('"') && etag.endsWith('"') && etag.size() >= 2)
        return etag; // a weak ETag ("W/...") may not be used in If-Range
    return lastModified;
}

std::optional<Validator> readValidator(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > 64 * 1024)
        return std::nullopt;
    // Broken JSON, or JSON that is not an object, ends up as an empty object and is refused below.
    const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
    if (object.isEmpty())
        return std::nullopt;
    Validator validator;
    validator.url = object.value(QStringLiteral("url")).toString();
    validator.etag = object.value(QStringLiteral("etag")).toString().toLatin1();
    validator.lastModified = object.value(QStringLiteral("lastModified")).toString().toLatin1();
    // A missing or non-integer size becomes -1, the mark for unknown.
    validator.total = object.value(QStringLiteral("total")).toInteger(-1);
    return validator;
}

bool writeValidator(const QString& path, const Validator& validator)
{
    const QJsonObject object{
        {QStringLiteral("url"), validator.url},
        {QStringLiteral("etag"), QString::fromLatin1(validator.etag)},
        {QStringLiteral("lastModified"), QString::fromLatin1(validator.lastModified)},
        {QStringLiteral("total"), validator.total},
    };
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray text = QJsonDocument(object).toJson(QJsonDocument::Compact);
    // A short write counts as failure, so true means the full text was handed over and flushed.
    return file.write(text) == text.size() && file.flush();
}

std::optional<ContentRange> parseContentRange(QByteArrayView header)
{
    QByteArrayView text = header.trimmed();
    if (!text.startsWith("bytes "))
        return std::nullopt;
    text = text.sliced(6).trimmed();
    const qsizetype dash = text.indexOf('-');
    const qsizetype slash = text.indexOf('/');
    if (dash <= 0 || slash <= dash)
        return std::nullopt;
    const auto first = number(text.first(dash));
    const auto last = number(text.sliced(dash + 1, slash - dash - 1));
    const QByteArrayView totalText = text.sliced(slash + 1);
    const auto total = totalText == "*" ? std::optional<qint64>(-1) : number(totalText);
    // The last position is inclusive, so it must stay below a known total: 100-999/1000 passes,
    // 100-1000/1000 does not.
    if (!first || !last || !total || *last < *first || (*total >= 0 && *last >= *total))
        return std::nullopt;
    return ContentRange{*first, *last, *total};
}

ResumePoint resumePoint(const QString& partPath, const QString& url)
{
    ResumePoint point;
    const QFileInfo part(partPath);
    if (!part.exists() || part.size() <= 0)
        return point;
    const auto validator = readValidator(partPath + validatorSuffix);
    if (!validator || validator->url != url || validator->ifRange().isEmpty())
        return point;
    // A part exactly as long as the file passes, so the offset can equal the total.
    if (validator->total >= 0 && part.size() > validator->total)
        return point; // longer than the file: it cannot be a piece of it
    point.offset = part.size();
    point.validator = *validator;
    return point;
}

DownloadProgress keptProgress(const QString& partPath, const QString& url)
{
    const ResumePoint point = resumePoint(partPath, url);
    DownloadProgress kept;
    if (point.offset <= 0 || point.validator.total <= 0)
        return kept;
    kept.received = point.offset;
    kept.total = point.validator.total;
    // `confirmed` stays false here because no server has answered yet.
    return kept;
}

} // namespace downloadresume

} // namespace tavora::downloads
