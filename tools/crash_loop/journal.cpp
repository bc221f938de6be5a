/*
 * Stores the journal as tab-separated UTF-8 lines in an append-only file and reads it back.
 * Writing goes through a raw descriptor so that append() can sync each line before it reports
 * success; read() is independent of any open Journal.
 */
#include "journal.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

namespace crashloop {

Journal::Journal(const QString& path)
{
    // Appending keeps the lines of earlier rounds. A failed open leaves -1, which isOpen() and
    // append() check.
    m_fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
}

Journal::~Journal()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool Journal::append(const QStringList& fields)
{
    if (m_fd < 0)
        return false;
    // One write per line: a kill lands before or after it, never inside another line.
    const QByteArray line = fields.join(QLatin1Char('\t')).toUtf8() + '\n';
    qsizetype done = 0;
    while (done < line.size()) {
        const ssize_t n = ::write(m_fd, line.constData() + done, size_t(line.size() - done));
        if (n <= 0)
            return false;
        // write() may take only part of the line, so the rest is sent in the next pass.
        done += n;
    }
    return ::fsync(m_fd) == 0;
}

QList<QStringList> Journal::read(const QString& path)
{
    QFile file(path);
    QList<QStringList> lines;
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    const QByteArray all = file.readAll();
    qsizetype start = 0;
    // Only text ended by a newline is taken: "a\tb\nc" gives the single line {a, b}.
    for (qsizetype end = all.indexOf('\n'); end >= 0; end = all.indexOf('\n', start)) {
        const QString line = QString::fromUtf8(all.mid(start, end - start));
        if (!line.isEmpty())
            lines.append(line.split(QLatin1Char('\t')));
        start = end + 1;
    }
    return lines;
}

} // namespace crashloop
