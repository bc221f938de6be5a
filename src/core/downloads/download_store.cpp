/*
 * Opens one box of download records and makes every operation wait for that opening. The
 * constructor starts it; its outcome settles the box or the error text, then the finished flag,
 * and only then the signal. Operations await `opened()` and either pass the work to the box or
 * answer with false, an empty list or an unavailable result carrying the error.
 */
#include "core/downloads/download_store.h"

#include <QCoroSignal>
#include <QDebug>
#include <QPointer>
#include <QStandardPaths>

namespace tavora::downloads {

VideoStorageApiProvider::VideoStorageApiProvider(QString folder, QObject* parent)
    : QObject(parent)
    , m_folder(folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) : folder)
{
    openStore(); // completes later; `opened()` waits for it
}

VideoStorageApiProvider::~VideoStorageApiProvider() = default;

QCoro::Task<> VideoStorageApiProvider::openStore()
{
    m_opening = std::make_unique<VideoStorageBox>();
    VideoStorageBox* opening = m_opening.get();
    QPointer<VideoStorageApiProvider> self(this);
    const QString error = co_await opening->open(m_folder, storeName);
    // The provider may be destroyed during the await; no member may be touched after that.
    if (!self)
        co_return;
    m_openError = error;
    if (error.isEmpty())
        box = std::move(m_opening);
    else
        qWarning().noquote() << "video-storage: not opened:" << error;
    // After a success the pointer was already moved from and this does nothing; after a failure it
    // frees the unopened box.
    m_opening.reset();
    // Set before the signal, so that code resumed by it, and later callers, find the final state.
    m_openFinished = true;
    Q_EMIT openFinished(box != nullptr);
}

QCoro::Task<bool> VideoStorageApiProvider::opened()
{
    // Once the opening is over the signal does not come again, so waiting without this test would
    // never end.
    if (!m_openFinished)
        co_await qCoro(this, &VideoStorageApiProvider::openFinished);
    co_return box != nullptr;
}

QCoro::Task<bool> VideoStorageApiProvider::anyRecordWithUrl(QString url)
{
    const bool isOpen = co_await opened();
    if (!isOpen)
        co_return false;
    const bool found = co_await box->containsUrl(url);
    co_return found;
}

QCoro::Task<StoreWriteResult> VideoStorageApiProvider::addRecord(DownloadsModel record)
{
    const bool isOpen = co_await opened();
    if (!isOpen)
        co_return StoreWriteResult{StoreWriteResult::unavailable, m_openError};
    const StoreWriteResult result = co_await box->add(std::move(record));
    co_return result;
}

QCoro::Task<QList<DownloadsModel>> VideoStorageApiProvider::allRecords()
{
    const bool isOpen = co_await opened();
    if (!isOpen)
        co_return QList<DownloadsModel>{};
    QList<DownloadsModel> records = co_await box->values();
    co_return records;
}

QCoro::Task<StoreWriteResult> VideoStorageApiProvider::deleteById(DownloadsModel row)
{
    const bool isOpen = co_await opened();
    if (!isOpen)
        co_return StoreWriteResult{StoreWriteResult::unavailable, m_openError};
    const StoreWriteResult result = co_await box->deleteById(row.id);
    co_return result;
}

} // namespace tavora::downloads
