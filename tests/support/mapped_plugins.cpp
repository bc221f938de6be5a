/*
 * Lists the shared objects in the process's memory map at the time of the call, then narrows them
 * to image plugins by folder name. When the map cannot be opened, a marker in parentheses takes
 * the place of the paths and passes through both functions, so a caller does not mistake the
 * failure for an empty list.
 */
#include "support/mapped_plugins.h"

#include <QFile>
#include <QRegularExpression>

namespace testsupport {

QStringList mappedLibraries()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("(maps unreadable)")};
    QStringList libraries;
    // Takes the path at the end of a line, with a version suffix if there is one:
    // "/usr/lib/libz.so.1" is captured whole, "[heap]" is not.
    static const QRegularExpression library(QStringLiteral("\\s(/\\S+\\.so[.\\d]*)$"));
    for (const QString& line : QString::fromLatin1(maps.readAll()).split(u'\n')) {
        const QRegularExpressionMatch match = library.match(line);
        // A library is usually mapped in several segments, each on its own line, so repeats are
        // dropped.
        if (match.hasMatch() && !libraries.contains(match.captured(1)))
            libraries << match.captured(1);
    }
    return libraries;
}

QStringList loadedImagePlugins()
{
    QStringList plugins;
    static const QRegularExpression plugin(QStringLiteral("/imageformats/(lib[^/]+\\.so)$"));
    for (const QString& library : mappedLibraries()) {
        const QRegularExpressionMatch match = plugin.match(library);
        if (match.hasMatch())
            plugins << match.captured(1);
        else if (library.startsWith(u'('))
            plugins << library; // "(maps unreadable)"
    }
    plugins.sort();
    return plugins;
}

} // namespace testsupport
