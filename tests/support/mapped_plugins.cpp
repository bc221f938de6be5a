#include "support/mapped_plugins.h"

#include <QFile>
#include <QRegularExpression>

namespace testsupport {

QStringList loadedImagePlugins()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("(maps unreadable)")};
    QStringList plugins;
    static const QRegularExpression plugin(QStringLiteral("/imageformats/(lib[^/\\s]+\\.so)"));
    for (const QString& line : QString::fromLatin1(maps.readAll()).split(u'\n')) {
        const QRegularExpressionMatch match = plugin.match(line);
        if (match.hasMatch() && !plugins.contains(match.captured(1)))
            plugins << match.captured(1);
    }
    plugins.sort();
    return plugins;
}

} // namespace testsupport
