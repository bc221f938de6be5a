#include "core/downloads/file_naming.h"

#include <QCryptographicHash>
#include <QUrl>

namespace tavora::downloads {

namespace {

bool isDroppedCharacter(char32_t c)
{
    if (c < 0x20 || (c >= 0x7f && c < 0xa0))
        return true; // control characters
    // Direction overrides and isolates can disguise an extension (an override before "4pm.exe").
    return (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069);
}

bool isReplacedCharacter(char32_t c)
{
    // Path separators and characters other file systems refuse.
    switch (c) {
    case '/':
    case '\\':
    case ':':
    case '*':
    case '?':
    case '"':
    case '<':
    case '>':
    case '|':
        return true;
    default:
        return false;
    }
}

// Cuts `text` to at most `bytes` UTF-8 bytes without splitting a character.
QString cutToBytes(const QString& text, int bytes)
{
    if (bytes <= 0)
        return {};
    QString out;
    int used = 0;
    for (char32_t c : text.toUcs4()) {
        const QString one = QString::fromUcs4(&c, 1);
        const int size = int(one.toUtf8().size());
        if (used + size > bytes)
            break;
        out += one;
        used += size;
    }
    return out;
}

// Splits "name.ext" into ("name", ".ext") when the extension looks like one.
std::pair<QString, QString> splitExtension(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot <= 0 || name.size() - dot - 1 > 10 || dot == name.size() - 1)
        return {name, {}};
    const QString ext = name.mid(dot);
    for (qsizetype i = 1; i < ext.size(); ++i) {
        if (!ext[i].isLetterOrNumber())
            return {name, {}};
    }
    return {name.left(dot), ext};
}

QString trimDotsAndSpaces(QString text)
{
    while (!text.isEmpty() && (text.front() == u'.' || text.front().isSpace()))
        text.remove(0, 1);
    while (!text.isEmpty() && (text.back() == u'.' || text.back().isSpace()))
        text.chop(1);
    return text;
}

QString lastSegment(const QString& url)
{
    const QUrl parsed(url.trimmed());
    // The encoded path keeps an escaped "/" inside a segment; decoding comes after the split.
    const QString path = parsed.path(QUrl::FullyEncoded);
    const QString segment = path.section(u'/', -1);
    return QUrl::fromPercentEncoding(segment.toUtf8());
}

QString shortHash(const QString& url)
{
    return QString::fromLatin1(QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha256).toHex().left(8));
}

} // namespace

QString sanitizeFileName(const QString& name)
{
    QString clean;
    for (char32_t c : name.toUcs4()) {
        if (isDroppedCharacter(c))
            continue;
        if (isReplacedCharacter(c))
            clean += u'_';
        else
            clean += QString::fromUcs4(&c, 1);
    }
    // No "..": runs of dots become one dot, and no name starts or ends with a dot.
    while (clean.contains(QStringLiteral("..")))
        clean.replace(QStringLiteral(".."), QStringLiteral("."));
    clean = trimDotsAndSpaces(clean);
    if (clean.toUtf8().size() <= maxFileNameBytes)
        return clean;
    auto [stem, ext] = splitExtension(clean);
    return trimDotsAndSpaces(cutToBytes(stem, maxFileNameBytes - int(ext.toUtf8().size()))) + ext;
}

bool urlHasFileName(const QString& url)
{
    return !sanitizeFileName(lastSegment(url)).isEmpty();
}

QString downloadFileName(const QString& url, const QString& suggestedName)
{
    QString readable = sanitizeFileName(suggestedName);
    if (readable.isEmpty())
        readable = sanitizeFileName(lastSegment(url));
    auto [stem, ext] = splitExtension(readable);
    if (stem.isEmpty())
        stem = QStringLiteral("download");
    const QString tag = u'-' + shortHash(url);
    const int room = maxFileNameBytes - int(tag.toUtf8().size() + ext.toUtf8().size());
    stem = trimDotsAndSpaces(cutToBytes(stem, room));
    if (stem.isEmpty())
        stem = QStringLiteral("download");
    return stem + tag + ext;
}

} // namespace tavora::downloads
