#pragma once

// The stand-in's media-port controls: its own faults ("cut:N[:T]", "stall:N", "new-version",
// "ignore-range") and its log of what it was asked and sent.

#include "support/dev_service.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace testsupport {

// One call on the media port's controls: the answer's body, empty when it failed.
inline QByteArray mediaControl(const DevService& service, const QByteArray& verb, const QString& path,
                               const QByteArray& body = {})
{
    return service.control(verb, path, body).value_or(QByteArray());
}

inline bool setMediaFault(const DevService& service, const QString& path, const QString& fault)
{
    const QJsonObject entry{{QStringLiteral("path"), path}, {QStringLiteral("fault"), fault}};
    return !mediaControl(service, "POST", QStringLiteral("/__control/media-faults"),
                         QJsonDocument(QJsonArray{entry}).toJson(QJsonDocument::Compact))
                .isEmpty();
}

inline void clearMedia(const DevService& service)
{
    mediaControl(service, "DELETE", QStringLiteral("/__control/media-faults"));
    mediaControl(service, "DELETE", QStringLiteral("/__control/media-requests"));
}

// The GET requests for `path`, oldest first: {method, path, range, ifRange, status, sent}.
inline QList<QJsonObject> mediaGets(const DevService& service, const QString& path)
{
    QList<QJsonObject> out;
    const QJsonArray all =
        QJsonDocument::fromJson(mediaControl(service, "GET", QStringLiteral("/__control/media-requests"))).array();
    for (const auto& value : all) {
        const QJsonObject entry = value.toObject();
        if (entry.value(QStringLiteral("method")).toString() == u"GET" &&
            entry.value(QStringLiteral("path")).toString() == path)
            out << entry;
    }
    return out;
}

} // namespace testsupport
