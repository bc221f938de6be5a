#pragma once

#include "core/downloads/download_record.h"
#include "core/downloads/record_store.h"
#include "core/downloads/store_write_result.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QThreadPool>

#include <memory>
#include <optional>

namespace tavora::downloads {

// The open "video-storage" store of download records. Every call runs its file work on
// the store's own worker thread, one call after another in the order they were made, and
// completes on the calling thread.
class VideoStorageBox {
public:
    VideoStorageBox();
    ~VideoStorageBox();
    VideoStorageBox(const VideoStorageBox&) = delete;
    VideoStorageBox& operator=(const VideoStorageBox&) = delete;

    // Opens the files; an empty text when it worked, a Persian message when not.
    QCoro::Task<QString> open(QString folder, QString name);

    // The records in ascending key order (oldest first). A value that does not decode
    // as a download record is kept in the file but left out here.
    QCoro::Task<QList<DownloadsModel>> values();
    // True when a record's `downloadUrl` equals `url`.
    QCoro::Task<bool> containsUrl(QString url);
    // Stores `record` under the next key, unless a record with the same `downloadUrl`
    // is already stored (then `alreadyStored`).
    QCoro::Task<StoreWriteResult> add(DownloadsModel record);
    // Deletes every record whose `id` equals `id` (absent matches absent).
    QCoro::Task<StoreWriteResult> deleteById(std::optional<QString> id);

private:
    std::unique_ptr<RecordStore> m_store;
    QThreadPool m_pool; // one thread: calls run in order; destroyed (and drained) first
};

} // namespace tavora::downloads
