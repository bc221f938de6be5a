#pragma once

#include "core/downloads/download_engine.h"
#include "core/downloads/download_queue_entry.h"
#include "core/downloads/download_record.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class VideoStorageApiProvider;

// The downloads' state holder: the records of the store (newest first) with their
// "downloaded" flags, the in-memory queue and the running download's progress. It runs
// the queue one transfer at a time, first in, first out; the head of a non-empty queue
// is the running download. Observers re-render on `changed()`.
class DownloadManagerProvider : public QObject {
    Q_OBJECT
public:
    DownloadManagerProvider(VideoStorageApiProvider& storage, DownloadEngine& manager, QObject* parent = nullptr);
    ~DownloadManagerProvider() override;

    QList<DownloadQueueModel> downloadQueue;
    std::shared_ptr<CancelToken> cancelToken = std::make_shared<CancelToken>();
    int percent = 0;
    QString sizeText;
    QString speedText;
    QString remainingText;
    QList<DownloadsModel> downloads;

    [[nodiscard]] DownloadEngine& manager() const { return m_manager; }

    void notifyListeners() { Q_EMIT changed(); }

    // Reloads `downloads` from the store (newest first) and then rechecks the folder.
    QCoro::Task<> readVideoAtDatabase();
    // Recomputes every record's `isDownloaded` from the folder and the queue.
    QCoro::Task<> checkDownloadedVideo();
    // Starts the head of the queue (the engine runs it; the completion step follows).
    void startDownload(DownloadQueueModel& entry);

    // The queue entry of a record, or a fresh entry with an absent id when it has none.
    [[nodiscard]] DownloadQueueModel queueEntryOf(const DownloadsModel& record) const;

    // The download manager page's operations on one row.
    QCoro::Task<> addToQueue(DownloadsModel row);      // "دانلود"
    void cancelDownload(const DownloadsModel& row);     // "لغو دانلود" on the running row
    void removeFromQueue(const DownloadsModel& row);    // "لغو دانلود" on a waiting row
    QCoro::Task<> deleteDownload(DownloadsModel row);   // the delete icon

    // True while a transfer runs (including one that was cancelled and is winding down).
    [[nodiscard]] bool isTransferRunning() const { return m_transferRunning; }

Q_SIGNALS:
    void changed();
    // A Persian message about a failure, for a red snackbar.
    void errorMessage(const QString& message);
    // The running transfer is over (completed, failed or cancelled) with its path or "".
    void downloadFinished(const QString& id, const QString& path);

private:
    QCoro::Task<> runDownload(DownloadQueueModel entry, std::shared_ptr<CancelToken> token);
    void onProgress(int value, const QString& size, const QString& speed, const QString& remaining);
    void startNextIfIdle();
    void resetProgress();
    DownloadsModel* recordWithId(const std::optional<QString>& id);
    qsizetype entryIndexOf(const std::optional<QString>& id) const;

    VideoStorageApiProvider& m_storage;
    DownloadEngine& m_manager;
    bool m_transferRunning = false;
    quint64 m_checkGeneration = 0;
};
