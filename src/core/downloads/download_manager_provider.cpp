/*
 * Keeps the list of download records and a queue that feeds the engine one transfer at a time.
 * addToQueue() appends an entry, startNextIfIdle() starts the front one, and runDownload() waits
 * for the engine, takes the entry out and starts the next. m_progress and m_cancelToken belong to
 * the latest transfer started, while m_transferRunning stays true until the engine has really let
 * go of it, even after a cancel. Coroutines that use members after a co_await hold a QPointer and
 * check it first, as the object may be gone by then.
 */
#include "core/downloads/download_manager_provider.h"

#include "core/downloads/download_engine.h"
#include "core/downloads/download_store.h"

#include <QCoroSignal>
#include <QDebug>
#include <QPointer>

#include <algorithm>

namespace tavora::downloads {

// The token exists from the start, so cancelling needs no null check even before the first
// download. The storage and the engine are only referenced and must outlive this object.
DownloadManagerProvider::DownloadManagerProvider(VideoStorageApiProvider& storage, DownloadEngine& engine,
                                                 QObject* parent)
    : QObject(parent)
    , m_storage(storage)
    , m_engine(engine)
    , m_cancelToken(std::make_shared<CancelToken>())
{
    connect(&m_engine, &DownloadEngine::failed, this, &DownloadManagerProvider::errorMessage);
}

DownloadManagerProvider::~DownloadManagerProvider()
{
    // The engine is not owned here and could go on with the transfer, so it is told to stop.
    m_cancelToken->cancel();
}

qsizetype DownloadManagerProvider::entryIndexOf(const std::optional<QString>& id) const
{
    if (!id)
        return -1; // an absent id is never a queue entry
    for (qsizetype i = 0; i < m_queue.size(); ++i) {
        if (m_queue[i].id == id)
            return i;
    }
    return -1;
}

// Hands out a copy, default-made when the record is not queued; changing it does not change the
// queue.
DownloadQueueModel DownloadManagerProvider::queueEntryOf(const DownloadsModel& record) const
{
    const qsizetype index = entryIndexOf(record.id);
    return index < 0 ? DownloadQueueModel{} : m_queue[index];
}

// Nothing means the record is neither waiting nor being fetched; it does not tell whether its file
// is there.
std::optional<DownloadStateEnum> DownloadManagerProvider::queueState(const QString& recordId) const
{
    const qsizetype index = entryIndexOf(recordId);
    if (index < 0)
        return std::nullopt;
    return m_queue[index].state;
}

DownloadProgress DownloadManagerProvider::progress(const QString& recordId) const
{
    // There is one m_progress for the whole queue, so a waiting or unknown record gets an empty
    // report instead of another record's numbers.
    return queueState(recordId) == DownloadStateEnum::downloading ? m_progress : DownloadProgress{};
}

// The pointer leads into m_downloads and is void once that list changes, so look the record up
// again after a co_await. An absent id matches the first record that has none.
DownloadsModel* DownloadManagerProvider::recordWithId(const std::optional<QString>& id)
{
    for (DownloadsModel& record : m_downloads) {
        if (record.id == id)
            return &record;
    }
    return nullptr;
}

void DownloadManagerProvider::resetProgress(const std::optional<QString>& recordId)
{
    m_progress = {};
    if (recordId)
        Q_EMIT progressChanged(*recordId, m_progress);
}

// Reads the state from the queue, so call it after the queue has been changed; for an entry just
// removed it announces no state.
void DownloadManagerProvider::announceState(const std::optional<QString>& recordId)
{
    if (recordId)
        Q_EMIT stateChanged(*recordId, queueState(*recordId));
}

QCoro::Task<> DownloadManagerProvider::readVideoAtDatabase()
{
    QPointer<DownloadManagerProvider> self(this);
    QList<DownloadsModel> records = co_await m_storage.allRecords();
    if (!self)
        co_return;
    std::reverse(records.begin(), records.end()); // newest first
    m_downloads = std::move(records);
    // Signalled at once so that the list can be shown, and again by the check below when the
    // folder has been listed.
    Q_EMIT recordsChanged();
    checkDownloadedVideo(); // not waited for
}

QCoro::Task<> DownloadManagerProvider::checkDownloadedVideo()
{
    QPointer<DownloadManagerProvider> self(this);
    // Each check takes a number: if checks 1 and 2 overlap and 1 finishes last, 1 no longer equals
    // 2 and its result is dropped.
    const quint64 generation = ++m_checkGeneration;
    // One listing of the folder serves every record.
    const QSet<QString> present = co_await m_engine.listFiles();
    // A check started later has the fresher listing; an older one finishing after it
    // must not undo it.
    if (!self || generation != m_checkGeneration)
        co_return;
    for (DownloadsModel& record : m_downloads) {
        // A record without a usable file name is passed over here and keeps the flag it has.
        if (record.fileName && !record.fileName->trimmed().isEmpty())
            record.isDownloaded = present.contains(
                DownloadEngine::fileNameFor(record.downloadUrl.value_or(QString()), record.fileName));
        // Whatever the listing says, a record still being fetched does not count as downloaded.
        const qsizetype index = entryIndexOf(record.id);
        if (index >= 0 && m_queue[index].state == DownloadStateEnum::downloading)
            record.isDownloaded = false;
    }
    Q_EMIT recordsChanged();
}

QCoro::Task<bool> DownloadManagerProvider::storeOpened()
{
    const bool open = co_await m_storage.opened();
    co_return open;
}

QCoro::Task<bool> DownloadManagerProvider::isListed(QString url)
{
    const bool listed = co_await m_storage.anyRecordWithUrl(url);
    co_return listed;
}

QCoro::Task<StoreWriteResult> DownloadManagerProvider::addRecord(DownloadsModel record)
{
    QPointer<DownloadManagerProvider> self(this);
    QCoro::Task<StoreWriteResult> adding = m_storage.addRecord(record);
    const StoreWriteResult result = co_await adding;
    // When the store refuses the record, the list stays as it was and the caller gets the result.
    if (!self || !result.ok())
        co_return result;
    // A reading of the store that finished after the write already holds it.
    if (!record.id || !recordWithId(record.id)) {
        // Put in front to match the newest-first order that readVideoAtDatabase() sets up.
        record.isDownloaded = false;
        m_downloads.prepend(record);
        Q_EMIT recordsChanged();
        checkDownloadedVideo(); // its file may be in the folder already; not waited for
    }
    co_return result;
}

// `entry` must be the element in m_queue itself, not a copy: its state is changed in place and
// announceState() then reads it from the queue.
void DownloadManagerProvider::startDownload(DownloadQueueModel& entry)
{
    // A new token for each transfer, as the old one may be cancelled; runDownload() also compares
    // tokens to tell its own transfer from a later one.
    m_cancelToken = std::make_shared<CancelToken>();
    entry.state = DownloadStateEnum::downloading;
    m_progress = {};
    qInfo().noquote() << "start download...";
    qInfo().noquote() << DownloadEngine::addressForLog(QUrl(entry.url.value_or(QString())));
    // Set before the signals, so a slot that adds to the queue cannot start a second transfer.
    m_transferRunning = true;
    announceState(entry.id);
    if (entry.id)
        Q_EMIT progressChanged(*entry.id, m_progress);
    // Not waited for. The entry is copied into the coroutine, which therefore does not depend on
    // the queue element staying in place.
    runDownload(entry, m_cancelToken);
}

QCoro::Task<> DownloadManagerProvider::runDownload(DownloadQueueModel entry, std::shared_ptr<CancelToken> token)
{
    QPointer<DownloadManagerProvider> self(this);
    const QString id = entry.id.value_or(QString());
    std::optional<QString> fileName;
    // Taken before the first co_await, since the record may be deleted from the list while the
    // part is being looked at.
    if (const DownloadsModel* record = recordWithId(entry.id))
        fileName = record->fileName;
    // A kept part from an earlier start: the row shows how much of the file is already in.
    QCoro::Task<DownloadProgress> reading = m_engine.keptProgress(entry.url.value_or(QString()), fileName);
    const DownloadProgress kept = co_await reading;
    if (!self)
        co_return;
    // While the part was being read the transfer may have been cancelled; its size is shown only
    // if this is still the current transfer and it raises the percentage.
    if (!token->isCancelled() && token == m_cancelToken && downloadPercent(kept) > downloadPercent(m_progress)) {
        m_progress = kept;
        Q_EMIT progressChanged(id, m_progress);
    }
    auto report = [self, token, id](const DownloadProgress& progress) {
        // A late report of a cancelled transfer must not show on the next one.
        if (self && !token->isCancelled() && token == self->m_cancelToken)
            self->onProgress(id, progress);
    };
    const std::optional<QString> path = co_await m_engine.download(entry.url.value_or(QString()), report, token,
                                                                   fileName);
    if (!self)
        co_return;

    // The completion step.
    m_transferRunning = false;
    // The entry leaves the queue before the folder check, so the check never sees the
    // finished file as still coming in.
    bool left = false;
    // After a cancel the entry is already gone and the front may be another one. Both tests are
    // needed: if record 7 is cancelled and queued again, the front has the same id but is still
    // inQueue and must stay.
    if (!m_queue.isEmpty() && m_queue.front().state == DownloadStateEnum::downloading &&
        m_queue.front().id == entry.id) {
        m_queue.removeFirst();
        left = true;
    }
    if (path)
        checkDownloadedVideo();
    // For a cancelled transfer the method that cancelled it has already reset the progress.
    if (!token->isCancelled())
        resetProgress(entry.id);
    if (left)
        announceState(entry.id);
    // The next transfer starts before downloadFinished() is emitted, so its slots may already find
    // another one running. The signal also comes after a failure or a cancel, with an empty path
    // when there is no file.
    startNextIfIdle();
    Q_EMIT downloadFinished(id, path.value_or(QString()));
}

void DownloadManagerProvider::startNextIfIdle()
{
    // One transfer at a time: a cancelled transfer that is still winding down holds the
    // next one back until its completion step.
    if (!m_transferRunning && !m_queue.isEmpty() && m_queue.front().state == DownloadStateEnum::inQueue)
        startDownload(m_queue.front());
}

void DownloadManagerProvider::onProgress(const QString& recordId, const DownloadProgress& progress)
{
    // Only a rise in the percentage passes: after 41, another 41 is dropped and 42 is shown. If a
    // transfer begins again from zero, the display holds still until the old value is passed.
    const int value = downloadPercent(progress);
    if (value <= downloadPercent(m_progress))
        return;
    m_progress = progress;
    Q_EMIT progressChanged(recordId, m_progress);
    qInfo().noquote() << QStringLiteral("percent: %1%").arg(value);
}

QCoro::Task<> DownloadManagerProvider::addToQueue(DownloadsModel row)
{
    if (!row.id) {
        Q_EMIT errorMessage(QStringLiteral("این مورد شناسه ندارد و دانلود نمی‌شود."));
        co_return;
    }
    // Already waiting or running: a second request changes nothing.
    if (entryIndexOf(row.id) >= 0)
        co_return;
    QPointer<DownloadManagerProvider> self(this);
    const QString url = row.downloadUrl.value_or(QString());
    const bool present = co_await m_engine.findFile(DownloadEngine::fileNameFor(url, row.fileName));
    if (!self)
        co_return;
    // Looked up only now, because the list may have been replaced during the wait.
    if (DownloadsModel* record = recordWithId(row.id))
        record->isDownloaded = present;
    if (present) {
        Q_EMIT recordsChanged();
        co_return;
    }
    if (entryIndexOf(row.id) >= 0) // a second tap while the folder was being looked at
        co_return;
    // No co_await lies between the test above and this line, so the same id cannot enter twice.
    m_queue.append(DownloadQueueModel{url, row.id, DownloadStateEnum::inQueue});
    announceState(row.id);
    startNextIfIdle();
}

// Acts only on the running transfer; a waiting entry is taken out by removeFromQueue().
void DownloadManagerProvider::cancelDownload(const DownloadsModel& row)
{
    const qsizetype index = entryIndexOf(row.id);
    if (index < 0 || m_queue[index].state != DownloadStateEnum::downloading)
        return;
    // From here on the report callback of runDownload() drops what the old transfer still sends.
    // The next entry is not started here: m_transferRunning is still true, and the completion step
    // goes on with the queue.
    m_cancelToken->cancel();
    DownloadsModel* record = recordWithId(row.id);
    if (record)
        record->isDownloaded = false;
    m_queue.removeAt(index);
    resetProgress(row.id);
    qInfo().noquote() << "cancel downloading...";
    announceState(row.id);
    if (record)
        Q_EMIT recordsChanged();
}

void DownloadManagerProvider::removeFromQueue(const DownloadsModel& row)
{
    const qsizetype index = entryIndexOf(row.id);
    if (index < 0 || m_queue[index].state != DownloadStateEnum::inQueue)
        return;
    m_queue.removeAt(index);
    announceState(row.id);
    qInfo().noquote() << "remove from queue...";
}

// Works from the outside in: the entry leaves the queue and the list at once, then the file is
// removed, and the stored record goes last.
QCoro::Task<> DownloadManagerProvider::deleteDownload(DownloadsModel row)
{
    QPointer<DownloadManagerProvider> self(this);
    const qsizetype index = entryIndexOf(row.id);
    bool wasRunning = false;
    if (index >= 0 && m_queue[index].state == DownloadStateEnum::downloading) {
        m_cancelToken->cancel();
        m_queue.removeAt(index);
        resetProgress(row.id);
        wasRunning = true;
    } else if (index >= 0) {
        m_queue.removeAt(index);
    }
    m_downloads.removeIf([&](const DownloadsModel& record) { return record.id == row.id; });
    // The index is used only as a sign that the record was queued; the element it pointed to is
    // already removed.
    if (index >= 0)
        announceState(row.id);
    Q_EMIT recordsChanged();

    // A cancelled transfer removes its partial file itself; wait for it to end so that
    // nothing it writes outlives the record.
    if (wasRunning && m_transferRunning)
        co_await qCoro(this, &DownloadManagerProvider::downloadFinished);
    if (!self)
        co_return;
    const bool removed = co_await m_engine.removeFile(row.downloadUrl.value_or(QString()), row.fileName);
    if (!self)
        co_return;
    // A file that could not be removed is reported, but the stored record is deleted all the same.
    if (!removed)
        Q_EMIT errorMessage(
            QStringLiteral("فایل این دانلود از پوشه‌ی دانلودها پاک نشد."));
    const StoreWriteResult result = co_await m_storage.deleteById(row);
    if (!self)
        co_return;
    // The store's own message is preferred, with a general one when it gives none. The row is not
    // put back into the list; it can return with the next reading of the store.
    if (!result.ok())
        Q_EMIT errorMessage(result.error.isEmpty() ? QStringLiteral("این مورد از فهرست دانلودها پاک نشد.")
                                                   : result.error);
}

} // namespace tavora::downloads
