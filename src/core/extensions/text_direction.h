#pragma once

#include <QString>

namespace tavora::app {

// Wraps text that comes from the service in Unicode first-strong isolates (U+2068 ... U+2069),
// so that a Latin title inside a Persian sentence keeps its own order and does not reorder
// the words around it.
inline QString isolate(const QString& text)
{
    return QChar(0x2068) + text + QChar(0x2069);
}

} // namespace tavora::app
