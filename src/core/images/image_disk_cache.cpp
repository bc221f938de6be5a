/*
 * Stores picture bytes as files named by a hash and keeps the folder under a byte limit. Reads,
 * writes and removals are queued on a pool with a single thread, so they run in the order they
 * were asked for. The running size total lives in a shared State that the queued tasks alone
 * change, which is why it needs no lock. A read is awaited by its caller, while writes and
 * removals return at once and report no failure.
 */
#include "core/images/image_disk_cache.h"

#include "core/storage/owner_only.h"

#include <QCoroFuture>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

using namespace tavora::storage;

namespace tavora::images {

// Queued tasks hold this through a shared pointer instead of capturing the cache object. After
// construction only the pool's one thread touches it; using totalBytes from another thread would
// need a lock.
struct ImageDiskCache::State {
    QString directory;
    qint64 maxBytes = 0;
    qint64 totalBytes = -1; // unknown until the folder is first measured
};

namespace {

std::optional<QByteArray> readAndTouch(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    // Reading counts as use: the file moves to the back of the removal order.
    file.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime);
    // An empty file counts as a miss, including one that opening with ReadWrite has just created
    // for an absent key.
    if (bytes.isEmpty())
        return std::nullopt;
    return bytes;
}

QFileInfoList cacheFiles(const QString& directory)
{
    return QDir(directory).entryInfoList(QDir::Files | QDir::NoDotAndDotDot);
}

} // namespace

ImageDiskCache::ImageDiskCache(QString directory, qint64 maxBytes)
    : m_directory(std::move(directory))
    , m_state(std::make_shared<State>())
{
    m_state->directory = m_directory;
    m_state->maxBytes = maxBytes;
    m_pool.setMaxThreadCount(1); // the one worker serialises every file operation
    m_pool.setExpiryTimeout(5000);
}

ImageDiskCache::~ImageDiskCache()
{
    // Lets queued writes and removals finish before the members are destroyed.
    m_pool.waitForDone();
}

ImageDiskCache& ImageDiskCache::shared()
{
    static ImageDiskCache cache(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
                                    QLatin1String("/images"),
                                200LL * 1024 * 1024);
    return cache;
}

QString ImageDiskCache::keyFor(const QString& kind, const QString& address, const QString& certificateChain,
                               const QString& privateKey)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString& part : {kind, address, certificateChain, privateKey}) {
        const QByteArray bytes = part.toUtf8();
        // The length before each part keeps the boundaries distinct: "ab" and "c" hash as
        // "2:ab1:c", while "a" and "bc" hash as "1:a2:bc".
        hash.addData(QByteArray(QByteArray::number(bytes.size()) + ':'));
        hash.addData(bytes);
    }
    return QString::fromLatin1(hash.result().toHex());
}

QCoro::Task<std::optional<QByteArray>> ImageDiskCache::read(QString key)
{
    const QString path = m_directory + QLatin1Char('/') + key;
    // The worker writes into a shared holder and the future carries no value (see decodeRaster).
    auto result = std::make_shared<std::optional<QByteArray>>();
    auto work = [path, result] { *result = readAndTouch(path); };
    QFuture<void> future = QtConcurrent::run(&m_pool, std::move(work));
    co_await future;
    co_return std::move(*result);
}

void ImageDiskCache::write(QString key, QByteArray bytes)
{
    auto state = m_state;
    m_pool.start([state, key = std::move(key), bytes = std::move(bytes)] {
        // The pictures the viewer looked at are theirs alone: the folder is 0700, files 0600.
        if (!makeOwnerOnlyFolder(state->directory, true))
            return;
        const QString path = state->directory + QLatin1Char('/') + key;
        // Has to be read before the commit below, which replaces the old file under the same name.
        const qint64 previous = QFileInfo(path).exists() ? QFileInfo(path).size() : 0;
        // The bytes go to a temporary file that takes the final name only on commit, so a write
        // that fails halfway leaves the previous picture in place.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) ||
            !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
            file.write(bytes) != bytes.size() || !file.commit())
            return;
        // The first successful write measures the folder, with the new file already in it. Later
        // writes add just the difference: replacing a 300-byte file with 500 bytes adds 200.
        if (state->totalBytes < 0) {
            state->totalBytes = 0;
            for (const QFileInfo& info : cacheFiles(state->directory))
                state->totalBytes += info.size();
        } else {
            state->totalBytes += bytes.size() - previous;
        }
        if (state->totalBytes <= state->maxBytes)
            return;
        // Over the limit: drop the least recently used files down to 90% of it.
        QFileInfoList files = cacheFiles(state->directory);
        std::sort(files.begin(), files.end(),
                  [](const QFileInfo& a, const QFileInfo& b) { return a.lastModified() < b.lastModified(); });
        qint64 total = 0;
        for (const QFileInfo& info : files)
            total += info.size();
        // Going below the limit leaves room for further writes before the folder must be listed
        // and sorted again. With 209,715,200 bytes allowed, removal stops at 188,743,680 or less.
        const qint64 target = state->maxBytes / 10 * 9;
        for (const QFileInfo& info : files) {
            if (total <= target)
                break;
            // A file that cannot be removed stays in the count, and the loop goes on to the next
            // oldest.
            if (QFile::remove(info.filePath()))
                total -= info.size();
        }
        // The fresh sum replaces the running total, so any drift from changes made outside this
        // class ends here.
        state->totalBytes = total;
    });
}

void ImageDiskCache::remove(QString key)
{
    auto state = m_state;
    m_pool.start([state, key = std::move(key)] {
        const QString path = state->directory + QLatin1Char('/') + key;
        // Taken before the removal, since the size can't be read afterwards. A total that is still
        // unknown is left for the first write to measure.
        const qint64 size = QFileInfo(path).size();
        if (QFile::remove(path) && state->totalBytes >= 0)
            state->totalBytes -= size;
    });
}

void ImageDiskCache::waitForIdle()
{
    m_pool.waitForDone();
}

} // namespace tavora::images
