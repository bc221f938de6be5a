/*
 * Gives coroutine access to a record store by wrapping each operation in a job for a one-thread
 * pool and awaiting its future. The store pointer is read and set only inside those jobs, so the
 * single thread takes the place of a lock. `open` has to succeed first: until then reads come back
 * empty or false, and changes report `unavailable`. Lookups by URL or id have no index; they
 * decode the live values one by one.
 */
#include "core/downloads/video_storage_box.h"

#include "core/downloads/download_record_adapter.h"

#include <QCoroFuture>
#include <QDebug>
#include <QtConcurrent/QtConcurrentRun>

namespace tavora::downloads {

namespace {
QString unavailableMessage()
{
    return QStringLiteral("فهرست دانلودها در دسترس نیست.");
}
} // namespace

VideoStorageBox::VideoStorageBox()
{
    // One thread is what keeps jobs from overlapping; a second would let two of them use the store
    // at once. The negative expiry keeps that thread alive between jobs.
    m_pool.setMaxThreadCount(1);
    m_pool.setExpiryTimeout(-1);
}

VideoStorageBox::~VideoStorageBox()
{
    // Queued jobs hold `this`, so they must finish while the members they use still exist.
    m_pool.waitForDone();
}

QCoro::Task<QString> VideoStorageBox::open(QString folder, QString name)
{
    auto future = QtConcurrent::run(&m_pool, [this, folder, name] {
        RecordStore::OpenResult result = RecordStore::open(folder, name);
        // A failed open leaves the pointer null, which is the state the other jobs test for.
        m_store = std::move(result.store);
        return result.error;
    });
    auto result = co_await future;
    co_return result;
}

QCoro::Task<QList<DownloadsModel>> VideoStorageBox::values()
{
    auto future = QtConcurrent::run(&m_pool, [this] {
        QList<DownloadsModel> out;
        if (!m_store)
            return out;
        out.reserve(qsizetype(m_store->entries().size()));
        for (const auto& [key, value] : m_store->entries()) {
            // One undecodable value costs only its own entry; the loop goes on with the rest.
            if (auto record = DownloadsModelAdapter::decodeValue(value))
                out.append(std::move(*record));
            else
                qWarning().noquote() << "video-storage: the value under key" << key.number
                                     << "is not a download record; left out";
        }
        return out;
    });
    auto result = co_await future;
    co_return result;
}

QCoro::Task<bool> VideoStorageBox::containsUrl(QString url)
{
    auto future = QtConcurrent::run(&m_pool, [this, url] {
        if (!m_store)
            return false;
        for (const auto& [key, value] : m_store->entries()) {
            const auto record = DownloadsModelAdapter::decodeValue(value);
            // Stops at the first match, so a miss is the costliest case: it decodes every live
            // value.
            if (record && record->downloadUrl == url)
                return true;
        }
        return false;
    });
    auto result = co_await future;
    co_return result;
}

QCoro::Task<StoreWriteResult> VideoStorageBox::add(DownloadsModel record)
{
    auto future = QtConcurrent::run(&m_pool, [this, record] {
        if (!m_store)
            return StoreWriteResult{StoreWriteResult::unavailable, unavailableMessage()};
        // The check and the write happen in one step, so two quick taps on the same link
        // cannot store it twice.
        for (const auto& [key, value] : m_store->entries()) {
            const auto stored = DownloadsModelAdapter::decodeValue(value);
            // A record without a `downloadUrl` skips the duplicate test, so several of those can
            // be stored.
            if (stored && record.downloadUrl && stored->downloadUrl == record.downloadUrl)
                return StoreWriteResult{StoreWriteResult::alreadyStored, {}};
        }
        QString error;
        // The next key counts deleted keys seen since opening: after keys 0, 1 and 2 are stored
        // and 2 is deleted, the new record gets 3 and still sorts last.
        if (!m_store->put(m_store->nextKey(), DownloadsModelAdapter::encodeValue(record), &error))
            return StoreWriteResult{StoreWriteResult::failed, error};
        return StoreWriteResult{};
    });
    auto result = co_await future;
    co_return result;
}

QCoro::Task<StoreWriteResult> VideoStorageBox::deleteById(std::optional<QString> id)
{
    auto future = QtConcurrent::run(&m_pool, [this, id] {
        if (!m_store)
            return StoreWriteResult{StoreWriteResult::unavailable, unavailableMessage()};
        // Gather every matching key first, then delete them: deleting while walking by
        // position would skip the neighbours of each deleted record.
        QList<storeframe::StoreKey> keys;
        for (const auto& [key, value] : m_store->entries()) {
            const auto stored = DownloadsModelAdapter::decodeValue(value);
            if (stored && stored->id == id)
                keys.append(key);
        }
        for (const auto& key : keys) {
            QString error;
            // Each removal is its own durable write, so a failure at the third of five keys leaves
            // the first two deleted and the last two untouched. With no matching key the loop is
            // skipped and the result is `done`.
            if (!m_store->remove(key, &error))
                return StoreWriteResult{StoreWriteResult::failed, error};
        }
        return StoreWriteResult{};
    });
    auto result = co_await future;
    co_return result;
}

} // namespace tavora::downloads
