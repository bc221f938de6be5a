/*
 * Turns addresses and bodies into short log text: scrubAddress() swaps each spelling of a URL for
 * its logAddress() form, while clipForLog() separately makes one bounded line.
 */
#include "core/network/log_text.h"

namespace tavora::net {

QString logAddress(const QUrl& url)
{
    QString text = url.host();
    if (url.port() >= 0)
        text += QLatin1Char(':') + QString::number(url.port());
    return text + url.path(QUrl::FullyEncoded);
}

QString clipForLog(QString text)
{
    // Escaping comes before the cut, since each line break grows to two characters and counts
    // toward the limit.
    text.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    if (text.size() > maxLoggedBodyChars) {
        // Never split a surrogate pair.
        qsizetype cut = maxLoggedBodyChars;
        // A high surrogate at index 299 moves the cut from 300 to 299.
        if (text.at(cut - 1).isHighSurrogate())
            --cut;
        text = text.left(cut) + QChar(0x2026);
    }
    return text;
}

QString scrubAddress(QString text, const QUrl& url)
{
    const QString safe = logAddress(url);
    for (const QString& form : {url.toString(QUrl::FullyEncoded), url.toString(), url.toDisplayString()}) {
        if (!form.isEmpty())
            text.replace(form, safe);
    }
    // Whatever still follows a '?' of the address (a query Qt quoted in another form).
    const QString query = url.query(QUrl::FullyEncoded);
    if (!query.isEmpty())
        text.replace(query, QStringLiteral("…"));
    return text;
}

} // namespace tavora::net
