#pragma once

// Looks for secrets where the client may leave traces: console lines, files, and the requests
// the stand-in service received. Each hit names the secret and the place.

#include <QByteArray>
#include <QJsonArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace secretscan {

struct Secret {
    QString name;            // "gate pass", "client private key", ...
    QList<QByteArray> forms; // any of these bytes found is a hit
};

// A PEM private key as the forms a leak could take: the whole block, each base64 line of its
// body, and the key's DER bytes.
Secret pemKey(const QString& name, const QByteArray& pem);

// Hits in console lines.
QStringList searchLines(const QList<Secret>& secrets, const QStringList& lines);

// Hits in every file under `folders` (recursively, hidden files too), except the files and
// folders of `allowed` (and what lies under them). `scanned` gets the number of files read.
QStringList searchFiles(const QList<Secret>& secrets, const QStringList& folders, const QStringList& allowed,
                        int* scanned = nullptr);

// Hits in the stand-in's request log: everything a request carried except the two places a
// secret belongs, "x-gate-pass" holding the gate pass and "authorization" holding
// "Bearer <token>" (`allowedHeaders` maps the header name to its one allowed value).
QStringList searchRequests(const QList<Secret>& secrets, const QJsonArray& requests,
                           const QList<std::pair<QString, QString>>& allowedHeaders);

} // namespace secretscan
