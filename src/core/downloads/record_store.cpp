/*
 * Keeps a map of keys to byte values in memory, backed by a file that grows by one frame per
 * change. `open` takes the lock, reads the whole file, cuts off a damaged tail and replays the
 * frames, where a later frame for a key overrides an earlier one. `put` and `remove` first make
 * their frame durable through `append` and only then change the map, so the map never runs ahead
 * of the disk. `m_size` marks the end of the last good frame, and `m_dead` counts frames that no
 * longer matter until `compact` rewrites the file without them.
 */
#include "core/downloads/record_store.h"

#include "core/storage/owner_only.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace tavora::storage;

namespace tavora::downloads {

namespace {

QString writeFailure(int err)
{
    if (err == ENOSPC || err == EDQUOT)
        return QStringLiteral(
            "فضای دیسک برای ذخیره‌ی فهرست دانلودها کافی نیست.");
    return QStringLiteral("ذخیره‌ی فهرست دانلودها ممکن نشد.");
}

// Callers that do not want the text pass a null `target`.
void setError(QString* target, const QString& message)
{
    if (target)
        *target = message;
}

// Syncing a file does not cover its name in the folder, so a created or renamed file needs this as
// well. The result matters to `keepDroppedBytes`; `compact` goes on without it.
bool syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool writeAll(int fd, const char* data, qint64 left)
{
    // One write may take only a part: of 10 bytes with 4 written, the next round starts at the
    // fifth with 6 left. A result of zero counts as failure, so the loop cannot spin.
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        left -= written;
    }
    return true;
}

// Copies the bytes that a recovery is about to drop to "<name>.damaged-<time>" beside the
// store (owner-only, never over an existing file) and returns that file's name; empty when
// the copy could not be made durable.
QString keepDroppedBytes(const QString& folder, const QString& name, QByteArrayView dropped)
{
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // Copies made within the same second share a stamp, so the later ones get "-1" up to "-99".
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString fileName = name + QStringLiteral(".damaged-") + stamp +
                                 (attempt ? QStringLiteral("-%1").arg(attempt) : QString());
        const QString path = QDir(folder).filePath(fileName);
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return {};
        }
        const bool ok = writeAll(fd, dropped.data(), dropped.size()) && ::fsync(fd) == 0;
        ::close(fd);
        // A copy that may not survive a power cut is removed and reported as none, because the
        // caller cuts the store on the strength of it.
        if (!ok || !syncFolder(folder)) {
            ::unlink(QFile::encodeName(path).constData());
            return {};
        }
        return fileName;
    }
    return {};
}

} // namespace

// On each failure the half-built store is destroyed on return, which closes its files and releases
// the lock.
RecordStore::OpenResult RecordStore::open(const QString& folder, const QString& name)
{
    // The folder is usually the shared documents folder: only one this call makes is restricted.
    if (!makeOwnerOnlyFolder(folder, false))
        return {nullptr, QStringLiteral("پوشه‌ی فهرست دانلودها ساخته نشد.")};

    std::unique_ptr<RecordStore> store(new RecordStore);
    // The lock has a file of its own because compaction puts a new file under the data file's
    // name, and a lock on the old one would no longer guard it. It is taken before the data is
    // read, since a repair here could cut off a frame another instance is writing.
    const QString lockPath = QDir(folder).filePath(name + QStringLiteral(".lock"));
    store->m_lockFd = ::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (store->m_lockFd < 0)
        return {nullptr, QStringLiteral("فایل قفل فهرست دانلودها باز نشد.")};
    restrictToOwner(store->m_lockFd);
    // The lock belongs to this open file; the system drops it when the process ends, so a
    // crashed instance never leaves it behind.
    if (::flock(store->m_lockFd, LOCK_EX | LOCK_NB) != 0) {
        qWarning().noquote() << "video-storage: the store is in use by another instance; left untouched";
        return {nullptr,
                QStringLiteral(
                    "فهرست دانلودها در پنجره‌ی دیگری از برنامه باز است؛ "
                    "آن را ببندید و برنامه را دوباره باز کنید.")};
    }

    store->m_dataPath = QDir(folder).filePath(name + dataExtension);
    store->m_file.setFileName(store->m_dataPath);
    if (!store->m_file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        return {nullptr, QStringLiteral("فایل فهرست دانلودها باز نشد.")};
    restrictToOwner(store->m_file.handle());

    const QByteArray data = store->m_file.readAll();
    storeframe::ScanResult scan = storeframe::scanFrames(data);
    if (!scan.damage.isEmpty()) {
        // Nothing is lost for good: the dropped bytes are kept first, and without that copy
        // the file is left as it is.
        const QString kept = keepDroppedBytes(folder, name, QByteArrayView(data).sliced(scan.goodLength));
        if (kept.isEmpty()) {
            qWarning().noquote() << QStringLiteral("video-storage: %1 at byte %2; the dropped bytes could not be "
                                                   "copied aside, so the file is left untouched")
                                        .arg(scan.damage)
                                        .arg(scan.goodLength);
            return {
                nullptr,
                QStringLiteral(
                    "فایل فهرست دانلودها آسیب دیده است و نسخه‌ی پشتیبان آن ساخته نشد.")};
        }
        qWarning().noquote() << QStringLiteral("video-storage: %1 at byte %2; cut the file back to %2 bytes (%3 bytes "
                                               "dropped, kept in %5), the %4 frames before it are kept")
                                    .arg(scan.damage)
                                    .arg(scan.goodLength)
                                    .arg(data.size() - scan.goodLength)
                                    .arg(scan.frames.size())
                                    .arg(kept);
        // The cut must be on disk before anything is appended, or remains of the damaged tail
        // could follow a new frame.
        if (!store->m_file.resize(scan.goodLength) || ::fdatasync(store->m_file.handle()) != 0)
            return {nullptr, QStringLiteral("فایل فهرست دانلودها آسیب دیده است و ترمیم نشد.")};
    }
    store->m_size = scan.goodLength;

    // Putting key 5 twice and then deleting it leaves three frames, no entry and `m_dead` at 2:
    // the second put and the deletion each retire the value before them.
    for (storeframe::Frame& frame : scan.frames) {
        store->noteKey(frame.key);
        auto it = store->m_entries.find(frame.key);
        if (it != store->m_entries.end())
            ++store->m_dead; // superseded or deleted
        else if (!frame.value)
            ++store->m_dead; // a deletion of nothing still takes room in the file
        if (frame.value)
            store->m_entries.insert_or_assign(frame.key, std::move(*frame.value));
        else if (it != store->m_entries.end())
            store->m_entries.erase(it);
    }
    // Must come after the replay: compaction writes out `m_entries`, and a half-filled map would
    // drop live records.
    store->compactIfNeeded();
    return {std::move(store), {}};
}

RecordStore::~RecordStore()
{
    // The data file is closed before the lock is released, so the next instance never shares it
    // with this one.
    m_file.close();
    if (m_lockFd >= 0) {
        ::flock(m_lockFd, LOCK_UN);
        ::close(m_lockFd);
    }
}

void RecordStore::noteKey(const storeframe::StoreKey& key)
{
    // Text keys do not count, and removing a key does not lower the mark: after 3 and 7 are put
    // and 7 is removed, it stays at 7.
    if (!key.isText && (!m_highestKey || key.number > *m_highestKey))
        m_highestKey = key.number;
}

// Writes at `m_size` explicitly, so the file's current position plays no part. `m_size` moves only
// after the sync; until then a failure can cut the file back to it.
bool RecordStore::append(const QByteArray& frame, QString* error)
{
    const int fd = m_file.handle();
    const char* data = frame.constData();
    qint64 left = frame.size();
    qint64 offset = m_size;
    while (left > 0) {
        const ssize_t written = ::pwrite(fd, data, size_t(left), off_t(offset));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // `errno` is saved first because `ftruncate` may overwrite it. A write that took
            // nothing sets no error and is treated as a full disk.
            const int err = written < 0 ? errno : ENOSPC;
            // Never leave half a frame: later frames would sit behind it and be lost.
            if (::ftruncate(fd, off_t(m_size)) != 0)
                qWarning().noquote() << "video-storage: could not cut back a failed write";
            setError(error, writeFailure(err));
            return false;
        }
        data += written;
        offset += written;
        left -= written;
    }
    // After a failed sync the frame may or may not be on disk. It is cut off so that a change
    // reported as failed does not come back at the next open.
    if (::fdatasync(fd) != 0) {
        const int err = errno;
        if (::ftruncate(fd, off_t(m_size)) != 0)
            qWarning().noquote() << "video-storage: could not cut back a failed write";
        setError(error, writeFailure(err));
        return false;
    }
    m_size = offset;
    return true;
}

bool RecordStore::put(std::uint32_t key, const QByteArray& value, QString* error)
{
    const auto storeKey = storeframe::StoreKey::integer(key);
    if (!append(storeframe::encodeFrame(storeKey, value), error))
        return false;
    noteKey(storeKey);
    // Must be asked before the insert, after which the key is always present.
    if (m_entries.contains(storeKey))
        ++m_dead;
    m_entries.insert_or_assign(storeKey, value);
    compactIfNeeded();
    return true;
}

bool RecordStore::remove(const storeframe::StoreKey& key, QString* error)
{
    auto it = m_entries.find(key);
    // Removing an unknown key succeeds without writing, which spares the file a useless deletion
    // frame.
    if (it == m_entries.end())
        return true;
    if (!append(storeframe::encodeFrame(key, std::nullopt), error))
        return false;
    m_entries.erase(key);
    // Counts once, for the value just retired, the same way the replay in `open` counts it.
    ++m_dead;
    compactIfNeeded();
    return true;
}

void RecordStore::compactIfNeeded()
{
    // Both bounds must be exceeded: the minimum spares a small store constant rewriting, the ratio
    // weighs the waste against the live entries. With no entries left the ratio side is 0 and only
    // the minimum decides.
    if (m_dead > compactionMinimum && double(m_dead) > compactionRatio * double(m_entries.size()))
        compact();
}

bool RecordStore::compact()
{
    // The live frames go to a new file that replaces the old one in a single rename, so a
    // crash at any point leaves either the old file or the new one, never a mix.
    const QString tempPath = m_dataPath + QStringLiteral(".compact");
    QFile temp(tempPath);
    if (!temp.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qWarning().noquote() << "video-storage: compaction skipped:" << temp.errorString();
        return false;
    }
    restrictToOwner(temp.handle());
    QByteArray all;
    // Only live values are written; deletion frames are not needed once the frames they cancel are
    // gone.
    for (const auto& [key, value] : m_entries)
        all.append(storeframe::encodeFrame(key, value));
    // `flush` hands Qt's buffer to the system and `fdatasync` brings it to disk. Both must precede
    // the rename, or a crash could leave the store's name on an incomplete file.
    const bool written = temp.write(all) == all.size() && temp.flush() && ::fdatasync(temp.handle()) == 0;
    temp.close();
    if (!written || ::rename(QFile::encodeName(tempPath).constData(), QFile::encodeName(m_dataPath).constData()) != 0) {
        QFile::remove(tempPath);
        qWarning().noquote() << "video-storage: compaction skipped: could not write the new file";
        return false;
    }
    syncFolder(QFileInfo(m_dataPath).absolutePath());
    // `m_file` still refers to the replaced file, which no longer has a name; frames appended
    // there would vanish when it is closed.
    m_file.close();
    m_file.setFileName(m_dataPath);
    if (!m_file.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        qWarning().noquote() << "video-storage: could not reopen the data file after compaction";
        return false;
    }
    // The next append starts right behind the rewritten frames.
    m_size = all.size();
    m_dead = 0;
    return true;
}

} // namespace tavora::downloads
