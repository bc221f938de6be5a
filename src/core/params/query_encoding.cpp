#include "core/params/query_encoding.h"

#include <QUrl>

QString queryValue(const QString& value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}
