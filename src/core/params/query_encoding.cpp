/*
 * Percent-encodes one query value; the result is plain ASCII, so reading it as Latin-1 loses
 * nothing.
 */
#include "core/params/query_encoding.h"

#include <QUrl>

namespace tavora::app {

QString queryValue(const QString& value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

} // namespace tavora::app
