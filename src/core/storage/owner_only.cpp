/*
 * Creates private folders and narrows file modes with POSIX calls, reporting failure through the
 * return value.
 */
#include "core/storage/owner_only.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <sys/stat.h>

namespace tavora::storage {

bool makeOwnerOnlyFolder(const QString& folder, bool restrictExisting)
{
    const QString path = QDir::cleanPath(QDir(folder).absolutePath());
    // The missing folders, outermost first.
    QStringList missing;
    // With only /a present, /a/b/c yields the list /a/b, /a/b/c.
    for (QString at = path; !QFileInfo::exists(at); at = QFileInfo(at).path()) {
        missing.prepend(at);
        // The root is its own parent, which would otherwise loop forever.
        if (QFileInfo(at).path() == at)
            break;
    }
    for (const QString& step : missing) {
        // A failed mkdir is accepted when the folder exists by now, for instance made by another
        // process.
        if (::mkdir(QFile::encodeName(step).constData(), 0700) != 0 && !QFileInfo(step).isDir())
            return false;
    }
    if (!QFileInfo(path).isDir())
        return false;
    if (restrictExisting || !missing.isEmpty())
        return ::chmod(QFile::encodeName(path).constData(), 0700) == 0;
    return true;
}

bool restrictToOwner(int fd)
{
    return fd >= 0 && ::fchmod(fd, 0600) == 0;
}

} // namespace tavora::storage
