#include "core/downloads/download_manager_provider.h"

#include "core/downloads/download_store.h"

#include <QCoroSignal>
#include <QDebug>
#include <QPointer>

#include <algorithm>

DownloadManagerProvider::DownloadManagerProvider(VideoStorageApiProvider& storage, DownloadEngine& manager,
                                                 QObject* parent)
    : QObject(parent), m_storage(storage), m_manager(manager)
{
    connect(&m_manager, &DownloadEngine::failed, this, &DownloadManagerProvider::errorMessage);
}

DownloadManagerProvider::~DownloadManagerProvider()
{
    cancelToken->cancel();
}

qsizetype DownloadManagerProvider::entryIndexOf(const std::optional<QString>& id) const
{
    if (!id)
        return -1;  // an absent id is never a queue entry
    for (qsizetype i = 0; i < downloadQueue.size(); ++i) {
        if (downloadQueue[i].id == id)
            return i;
    }
    return -1;
}

DownloadQueueModel DownloadManagerProvider::queueEntryOf(const DownloadsModel& record) const
{
    const qsizetype index = entryIndexOf(record.id);
    return index < 0 ? DownloadQueueModel{} : downloadQueue[index];
}

DownloadsModel* DownloadManagerProvider::recordWithId(const std::optional<QString>& id)
{
    for (DownloadsModel& record : downloads) {
        if (record.id == id)
            return &record;
    }
    return nullptr;
}

void DownloadManagerProvider::resetProgress()
{
    percent = 0;
    sizeText.clear();
    speedText.clear();
    remainingText.clear();
}

QCoro::Task<> DownloadManagerProvider::readVideoAtDatabase()
{
    QPointer<DownloadManagerProvider> self(this);
    QList<DownloadsModel> records = co_await m_storage.allRecords();
    if (!self)
        co_return;
    std::reverse(records.begin(), records.end());  // newest first
    downloads = std::move(records);
    notifyListeners();
    checkDownloadedVideo();  // not waited for
}

QCoro::Task<> DownloadManagerProvider::checkDownloadedVideo()
{
    QPointer<DownloadManagerProvider> self(this);
    const quint64 generation = ++m_checkGeneration;
    // One listing of the folder serves every record.
    const QSet<QString> present = co_await m_manager.listFiles();
    // A check started later has the fresher listing; an older one finishing after it
    // must not undo it.
    if (!self || generation != m_checkGeneration)
        co_return;
    for (DownloadsModel& record : downloads) {
        if (record.fileName && !record.fileName->trimmed().isEmpty())
            record.isDownloaded =
                present.contains(DownloadEngine::fileNameFor(record.downloadUrl.value_or(QString()), record.fileName));
        const qsizetype index = entryIndexOf(record.id);
        if (index >= 0 && downloadQueue[index].state == DownloadStateEnum::downloading)
            record.isDownloaded = false;
    }
    notifyListeners();
}

void DownloadManagerProvider::startDownload(DownloadQueueModel& entry)
{
    cancelToken = std::make_shared<CancelToken>();
    entry.state = DownloadStateEnum::downloading;
    resetProgress();
    qInfo().noquote() << "start download...";
    qInfo().noquote() << DownloadEngine::addressForLog(QUrl(entry.url.value_or(QString())));
    notifyListeners();
    m_transferRunning = true;
    runDownload(entry, cancelToken);
}

QCoro::Task<> DownloadManagerProvider::runDownload(DownloadQueueModel entry, std::shared_ptr<CancelToken> token)
{
    QPointer<DownloadManagerProvider> self(this);
    std::optional<QString> fileName;
    if (const DownloadsModel* record = recordWithId(entry.id))
        fileName = record->fileName;
    // A kept part from an earlier start: the row shows how much of the file is already in.
    QCoro::Task<int> reading = m_manager.keptPercent(entry.url.value_or(QString()), fileName);
    const int kept = co_await reading;
    if (!self)
        co_return;
    if (!token->isCancelled() && token == cancelToken && kept > percent) {
        percent = kept;
        notifyListeners();
    }
    auto progress = [self, token](int value, QString size, QString speed, QString remaining) {
        // A late report of a cancelled transfer must not show on the next one.
        if (self && !token->isCancelled() && token == self->cancelToken)
            self->onProgress(value, size, speed, remaining);
    };
    const std::optional<QString> path =
        co_await m_manager.download(entry.url.value_or(QString()), progress, token, fileName);
    if (!self)
        co_return;

    // The completion step.
    m_transferRunning = false;
    // The entry leaves the queue before the folder check, so the check never sees the
    // finished file as still coming in.
    if (!downloadQueue.isEmpty() && downloadQueue.front().state == DownloadStateEnum::downloading
        && downloadQueue.front().id == entry.id)
        downloadQueue.removeFirst();
    if (path)
        checkDownloadedVideo();
    if (!token->isCancelled())
        resetProgress();
    startNextIfIdle();
    notifyListeners();
    Q_EMIT downloadFinished(entry.id.value_or(QString()), path.value_or(QString()));
}

void DownloadManagerProvider::startNextIfIdle()
{
    // One transfer at a time: a cancelled transfer that is still winding down holds the
    // next one back until its completion step.
    if (!m_transferRunning && !downloadQueue.isEmpty() && downloadQueue.front().state == DownloadStateEnum::inQueue)
        startDownload(downloadQueue.front());
}

void DownloadManagerProvider::onProgress(int value, const QString& size, const QString& speed,
                                         const QString& remaining)
{
    if (value <= percent)
        return;
    percent = value;
    sizeText = size;
    speedText = speed;
    remainingText = remaining;
    notifyListeners();
    qInfo().noquote() << QStringLiteral("percent: %1%").arg(value);
}

QCoro::Task<> DownloadManagerProvider::addToQueue(DownloadsModel row)
{
    if (!row.id) {
        Q_EMIT errorMessage(QStringLiteral("این مورد شناسه ندارد و دانلود نمی‌شود."));
        co_return;
    }
    if (entryIndexOf(row.id) >= 0)
        co_return;
    QPointer<DownloadManagerProvider> self(this);
    const QString url = row.downloadUrl.value_or(QString());
    const bool present = co_await m_manager.findFile(DownloadEngine::fileNameFor(url, row.fileName));
    if (!self)
        co_return;
    if (DownloadsModel* record = recordWithId(row.id))
        record->isDownloaded = present;
    if (present) {
        notifyListeners();
        co_return;
    }
    if (entryIndexOf(row.id) >= 0)  // a second tap while the folder was being looked at
        co_return;
    downloadQueue.append(DownloadQueueModel{url, row.id, DownloadStateEnum::inQueue});
    startNextIfIdle();
    notifyListeners();
}

void DownloadManagerProvider::cancelDownload(const DownloadsModel& row)
{
    const qsizetype index = entryIndexOf(row.id);
    if (index < 0 || downloadQueue[index].state != DownloadStateEnum::downloading)
        return;
    cancelToken->cancel();
    if (DownloadsModel* record = recordWithId(row.id))
        record->isDownloaded = false;
    downloadQueue.removeAt(index);
    resetProgress();
    qInfo().noquote() << "cancel downloading...";
    notifyListeners();
}

void DownloadManagerProvider::removeFromQueue(const DownloadsModel& row)
{
    const qsizetype index = entryIndexOf(row.id);
    if (index < 0 || downloadQueue[index].state != DownloadStateEnum::inQueue)
        return;
    downloadQueue.removeAt(index);
    notifyListeners();
    qInfo().noquote() << "remove from queue...";
}

QCoro::Task<> DownloadManagerProvider::deleteDownload(DownloadsModel row)
{
    QPointer<DownloadManagerProvider> self(this);
    const qsizetype index = entryIndexOf(row.id);
    bool wasRunning = false;
    if (index >= 0 && downloadQueue[index].state == DownloadStateEnum::downloading) {
        cancelToken->cancel();
        downloadQueue.removeAt(index);
        resetProgress();
        wasRunning = true;
    } else if (index >= 0) {
        downloadQueue.removeAt(index);
    }
    downloads.removeIf([&](const DownloadsModel& record) { return record.id == row.id; });
    notifyListeners();

    // A cancelled transfer removes its partial file itself; wait for it to end so that
    // nothing it writes outlives the record.
    if (wasRunning && m_transferRunning)
        co_await qCoro(this, &DownloadManagerProvider::downloadFinished);
    if (!self)
        co_return;
    const bool removed = co_await m_manager.removeFile(row.downloadUrl.value_or(QString()), row.fileName);
    if (!self)
        co_return;
    if (!removed)
        Q_EMIT errorMessage(QStringLiteral("فایل این دانلود از پوشه‌ی دانلودها پاک نشد."));
    const StoreWriteResult result = co_await m_storage.deleteById(row);
    if (!self)
        co_return;
    if (!result.ok())
        Q_EMIT errorMessage(result.error.isEmpty() ? QStringLiteral("این مورد از فهرست دانلودها پاک نشد.")
                                                   : result.error);
}
