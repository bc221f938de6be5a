#pragma once

#include "core/downloads/download_progress.h"
#include "core/downloads/download_queue_entry.h"
#include "core/downloads/download_record.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace tavora::downloads {

class CancelToken;
class DownloadEngine;
class VideoStorageApiProvider;
struct StoreWriteResult;

// The downloads' state holder: the records of the store (newest first) with their
// "downloaded" flags, the in-memory queue and the running download's progress. It runs
// the queue one transfer at a time, first in, first out; the head of a non-empty queue
// is the running download. Every record is added through it, so its listeners hear of
// each change at once: `recordsChanged()` for the list and its flags, `stateChanged()`
// when a record joins, starts in or leaves the queue, `progressChanged()` for the running one.
class DownloadManagerProvider : public QObject {
    Q_OBJECT
public:
    DownloadManagerProvider(VideoStorageApiProvider& storage, DownloadEngine& engine, QObject* parent = nullptr);
    ~DownloadManagerProvider() override;

    [[nodiscard]] DownloadEngine& engine() const { return m_engine; }
    // The records, newest first.
    [[nodiscard]] const QList<DownloadsModel>& downloads() const { return m_downloads; }
    // The queue, head first.
    [[nodiscard]] const QList<DownloadQueueModel>& downloadQueue() const { return m_queue; }
    // Where a record stands in the queue; nothing when it is not queued.
    [[nodiscard]] std::optional<DownloadStateEnum> queueState(const QString& recordId) const;
    // The running download's progress; an empty report for any other record.
    [[nodiscard]] DownloadProgress progress(const QString& recordId) const;
    // The queue entry of a record, or a fresh entry with an absent id when it has none.
    [[nodiscard]] DownloadQueueModel queueEntryOf(const DownloadsModel& record) const;
    // True while a transfer runs (including one that was cancelled and is winding down).
    [[nodiscard]] bool isTransferRunning() const { return m_transferRunning; }

    // Reloads the records from the store (newest first) and then rechecks the folder.
    QCoro::Task<> readVideoAtDatabase();
    // Recomputes every record's `isDownloaded` from the folder and the queue.
    QCoro::Task<> checkDownloadedVideo();

    // Completes when the store's opening has finished; true when it is open.
    QCoro::Task<bool> storeOpened();
    // True when a stored record's `downloadUrl` equals `url`.
    QCoro::Task<bool> isListed(QString url);
    // Stores `record` and, once it is stored, puts it first in the list and tells the listeners.
    QCoro::Task<StoreWriteResult> addRecord(DownloadsModel record);

    // The download manager page's operations on one row.
    QCoro::Task<> addToQueue(DownloadsModel row);     // "دانلود"
    void cancelDownload(const DownloadsModel& row);   // "لغو دانلود" on the running row
    void removeFromQueue(const DownloadsModel& row);  // "لغو دانلود" on a waiting row
    QCoro::Task<> deleteDownload(DownloadsModel row); // the delete icon

Q_SIGNALS:
    // The records were read, added or deleted, or their "downloaded" flags changed.
    void recordsChanged();
    // A record joined the queue, started, or left the queue (`state` is then empty).
    void stateChanged(const QString& recordId, std::optional<DownloadStateEnum> state);
    // The running record's progress moved on, or went back to nothing.
    void progressChanged(const QString& recordId, const DownloadProgress& progress);
    // A Persian message about a failure, for a red snackbar.
    void errorMessage(const QString& message);
    // The running transfer is over (completed, failed or cancelled) with its path or "".
    void downloadFinished(const QString& id, const QString& path);

private:
    void startDownload(DownloadQueueModel& entry);
    QCoro::Task<> runDownload(DownloadQueueModel entry, std::shared_ptr<CancelToken> token);
    void onProgress(const QString& recordId, const DownloadProgress& progress);
    void startNextIfIdle();
    void resetProgress(const std::optional<QString>& recordId);
    void announceState(const std::optional<QString>& recordId);
    DownloadsModel* recordWithId(const std::optional<QString>& id);
    qsizetype entryIndexOf(const std::optional<QString>& id) const;

    VideoStorageApiProvider& m_storage;
    DownloadEngine& m_engine;
    QList<DownloadsModel> m_downloads;
    QList<DownloadQueueModel> m_queue;
    std::shared_ptr<CancelToken> m_cancelToken;
    DownloadProgress m_progress; // the running record's
    bool m_transferRunning = false;
    quint64 m_checkGeneration = 0;
};

} // namespace tavora::downloads
