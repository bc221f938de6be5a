/*
 * Reads a file name out of a Content-Disposition header in two steps: the header is split into
 * name and value pairs, then the best of them is chosen. Malformed input raises no error; it leads
 * to a fallback or an empty name.
 */
#include "core/downloads/content_disposition.h"

#include <QStringDecoder>
#include <QUrl>

namespace tavora::downloads {

namespace {

struct Parameter {
    QByteArray name;
    QByteArray value;
};

// Splits `header` into its parameters; quoted values are unescaped.
QList<Parameter> parameters(const QByteArray& header)
{
    QList<Parameter> out;
    // The text before the first semicolon is the disposition type, such as attachment, and is
    // skipped.
    qsizetype i = header.indexOf(';');
    if (i < 0)
        return out;
    const qsizetype n = header.size();
    while (i < n) {
        // Each round starts with i on a semicolon, which is why both value branches stop at one or
        // at the end.
        ++i; // past ';'
        while (i < n && (header[i] == ' ' || header[i] == '\t'))
            ++i;
        const qsizetype nameStart = i;
        while (i < n && header[i] != '=' && header[i] != ';')
            ++i;
        Parameter p;
        p.name = header.mid(nameStart, i - nameStart).trimmed().toLower();
        if (i < n && header[i] == '=') {
            ++i;
            while (i < n && (header[i] == ' ' || header[i] == '\t'))
                ++i;
            if (i < n && header[i] == '"') {
                ++i;
                while (i < n && header[i] != '"') {
                    // An escaped quote does not end the value. A lone backslash at the very end is
                    // kept as it is.
                    if (header[i] == '\\' && i + 1 < n)
                        ++i;
                    p.value += header[i];
                    ++i;
                }
                // Drops stray text after the closing quote. Semicolons inside the quotes were
                // already consumed as part of the value.
                while (i < n && header[i] != ';')
                    ++i;
            } else {
                const qsizetype valueStart = i;
                while (i < n && header[i] != ';')
                    ++i;
                p.value = header.mid(valueStart, i - valueStart).trimmed();
            }
        }
        if (!p.name.isEmpty())
            out.append(p);
    }
    return out;
}

// An RFC 8187 extended value: charset'language'percent-encoded. UTF-8 and ISO-8859-1 only.
QString extendedValue(const QByteArray& value)
{
    // In UTF-8''a.mkv the quotes are at 5 and 6, so the charset is the first 5 bytes and the name
    // starts at 7.
    const qsizetype first = value.indexOf('\'');
    const qsizetype second = first < 0 ? -1 : value.indexOf('\'', first + 1);
    if (second < 0)
        return {};
    const QByteArray charset = value.left(first).toLower();
    const QByteArray bytes = QByteArray::fromPercentEncoding(value.mid(second + 1));
    if (charset == "utf-8") {
        QStringDecoder decoder(QStringDecoder::Utf8);
        // Decoding has to finish into a QString before hasError means anything.
        QString text = decoder.decode(bytes);
        return decoder.hasError() ? QString() : text;
    }
    if (charset == "iso-8859-1")
        return QString::fromLatin1(bytes);
    return {};
}

} // namespace

QString contentDispositionFileName(const QByteArray& header)
{
    QString plain;
    for (const Parameter& p : parameters(header)) {
        if (p.name == "filename*") {
            const QString extended = extendedValue(p.value);
            // An unusable extended value is passed over, so a plain filename can still serve.
            if (!extended.isEmpty())
                return extended;
        } else if (p.name == "filename" && plain.isEmpty()) {
            plain = QString::fromUtf8(p.value);
        }
    }
    return plain;
}

} // namespace tavora::downloads
