/*
 * Keeps the download records in a store that opens in the background, and makes each operation
 * wait for that opening. The constructor starts openStore(), which ends with either a usable `box`
 * or a null one and the reason in m_openError. After a failed opening, reads answer false or an
 * empty list, and writes answer `unavailable` with that reason.
 */
#include "features/profile/data/data_source/local/video_storage_api_provider.h"

#include <QCoroSignal>
#include <QDebug>
#include <QPointer>
#include <QStandardPaths>

VideoStorageApiProvider::VideoStorageApiProvider(QString folder, QObject* parent)
    : QObject(parent),
      m_folder(folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) : folder)
{
    openStore();  // completes later; `opened()` waits for it
}

VideoStorageApiProvider::~VideoStorageApiProvider() = default;

QCoro::Task<> VideoStorageApiProvider::openStore()
{
    m_opening = std::make_unique<VideoStorageBox>();
    VideoStorageBox* opening = m_opening.get();
    QPointer<VideoStorageApiProvider> self(this);
    const QString error = co_await opening->open(m_folder, storeName);
    // The provider may be deleted during the await, so no member is touched before this check.
    if (!self)
        co_return;
    m_openError = error;
    if (error.isEmpty())
        box = std::move(m_opening);
    else
        qWarning().noquote() << "video-storage: not opened:" << error;
    // Already null after a successful move; after a failure this frees the unopened box.
    m_opening.reset();
    // Set before the signal, so that a later opened() does not wait for an emission that has
    // already passed.
    m_openFinished = true;
    Q_EMIT openFinished(box != nullptr);
}

QCoro::Task<bool> VideoStorageApiProvider::opened()
{
    if (!m_openFinished)
        co_await qCoro(this, &VideoStorageApiProvider::openFinished);
    co_return box != nullptr;
}

QCoro::Task<bool> VideoStorageApiProvider::anyRecordWithUrl(QString url)
{
    if (!co_await opened())
        co_return false;
    co_return co_await box->containsUrl(url);
}

QCoro::Task<StoreWriteResult> VideoStorageApiProvider::addRecord(DownloadsModel record)
{
    if (!co_await opened())
        co_return StoreWriteResult{StoreWriteResult::unavailable, m_openError};
    co_return co_await box->add(std::move(record));
}

QCoro::Task<QList<DownloadsModel>> VideoStorageApiProvider::allRecords()
{
    if (!co_await opened())
        co_return QList<DownloadsModel>{};
    co_return co_await box->values();
}

QCoro::Task<StoreWriteResult> VideoStorageApiProvider::deleteById(DownloadsModel row)
{
    if (!co_await opened())
        co_return StoreWriteResult{StoreWriteResult::unavailable, m_openError};
    co_return co_await box->deleteById(row.id);
}
