/*
 * Searches console lines, files and logged requests for known secrets by matching plain bytes, and
 * returns a text for each hit that names the secret and the place. The three searches turn their
 * input into a QByteArray and hand it to findIn, which tries the forms of one Secret in order;
 * pemKey prepares those forms for a private key. Nothing is kept between calls, and an empty list
 * means that no form matched.
 */
#include "secret_finder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace secretscan {

namespace {

// The first form of `secret` found in `bytes`, or nothing.
const QByteArray* findIn(const Secret& secret, const QByteArray& bytes)
{
    for (const QByteArray& form : secret.forms) {
        // QByteArray::contains is true for an empty argument, so without the isEmpty check a
        // secret that was never set would hit everywhere.
        if (!form.isEmpty() && bytes.contains(form))
            return &form;
    }
    return nullptr;
}

bool isUnder(const QString& path, const QStringList& allowed)
{
    for (const QString& place : allowed) {
        const QString clean = QDir::cleanPath(place);
        // The added slash keeps the match on whole folder names: "/h/keyrings" covers
        // "/h/keyrings/a" but not "/h/keyrings2". Only the allowed place is cleaned here, so the
        // caller must pass a clean absolute path.
        if (path == clean || path.startsWith(clean + u'/'))
            return true;
    }
    return false;
}

} // namespace

Secret pemKey(const QString& name, const QByteArray& pem)
{
    Secret secret{name, {pem.trimmed()}};
    QByteArray body;
    for (const QByteArray& line : pem.split('\n')) {
        const QByteArray text = line.trimmed();
        if (text.isEmpty() || text.startsWith("-----"))
            continue;
        body += text;
        // Short lines (the last one) could match by chance in a binary file.
        if (text.size() >= 32)
            secret.forms.append(text);
    }
    const QByteArray der = QByteArray::fromBase64(body);
    // mid() stops at the end of the data: 1200 bytes give bytes 600 to 647, while 65 bytes give
    // only the 33 from offset 32.
    if (der.size() > 64)
        secret.forms.append(der.mid(der.size() / 2, 48)); // a stretch of the key material itself
    return secret;
}

QStringList searchLines(const QList<Secret>& secrets, const QStringList& lines)
{
    QStringList hits;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray bytes = lines.at(i).toUtf8();
        for (const Secret& secret : secrets) {
            if (findIn(secret, bytes))
                hits.append(QStringLiteral("%1 in console line %2").arg(secret.name).arg(i + 1));
        }
    }
    return hits;
}

QStringList searchFiles(const QList<Secret>& secrets, const QStringList& folders, const QStringList& allowed,
                        int* scanned)
{
    QStringList hits;
    QStringList seen;
    int files = 0;
    for (const QString& folder : folders) {
        QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = QDir::cleanPath(QFileInfo(it.next()).absoluteFilePath());
            // Folders may overlap, as a home and the config folder inside it do; `seen` keeps a
            // file from being counted and reported twice.
            if (seen.contains(path) || isUnder(path, allowed))
                continue;
            seen.append(path);
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue; // a socket or a pipe
            ++files;
            // Read whole, so a form can't be missed by falling across two chunks.
            const QByteArray bytes = file.readAll();
            for (const Secret& secret : secrets) {
                if (findIn(secret, bytes))
                    hits.append(QStringLiteral("%1 in file %2").arg(secret.name, path));
            }
        }
    }
    if (scanned)
        *scanned = files;
    return hits;
}

QStringList searchRequests(const QList<Secret>& secrets, const QJsonArray& requests,
                           const QList<std::pair<QString, QString>>& allowedHeaders)
{
    QStringList hits;
    for (const QJsonValue& value : requests) {
        QJsonObject request = value.toObject();
        QJsonObject headers = request.value(QStringLiteral("headers")).toObject();
        for (const auto& [name, allowedValue] : allowedHeaders) {
            // Only the exact value is taken out. The same header with a longer or different value
            // stays and is searched. Names are compared case-sensitively, so they must be spelt as
            // in the log.
            if (headers.value(name).toString() == allowedValue)
                headers.remove(name);
        }
        request.insert(QStringLiteral("headers"), headers);
        const QByteArray bytes = QJsonDocument(request).toJson(QJsonDocument::Compact);
        // The JSON text escapes "/" and non-ASCII text in the body; look in the raw fields too.
        QByteArray raw = bytes;
        for (const QString& key : request.keys()) {
            if (request.value(key).isString())
                raw += '\n' + request.value(key).toString().toUtf8();
        }
        // The loop above takes string fields only and so passes over the headers object; its
        // values are added here. The line breaks keep the end of one value and the start of the
        // next from forming a match.
        for (auto it = headers.constBegin(); it != headers.constEnd(); ++it)
            raw += '\n' + it.value().toString().toUtf8();
        const QString where = request.value(QStringLiteral("method")).toString() + u' ' +
                              request.value(QStringLiteral("path")).toString();
        for (const Secret& secret : secrets) {
            if (findIn(secret, raw))
                hits.append(QStringLiteral("%1 in the request %2").arg(secret.name, where));
        }
    }
    return hits;
}

} // namespace secretscan
