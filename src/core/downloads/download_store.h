#pragma once

#include "core/downloads/download_record.h"
#include "core/downloads/video_storage_box.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace tavora::downloads {

// The download records' store "video-storage" in the user's documents folder. The
// constructor starts opening it and returns at once; `box` is absent until the opening
// has finished and stays absent when it failed (`openError` then says why). Every
// operation first waits for the opening, so a caller never sees "no match" or a skipped
// add merely because it came too early.
class VideoStorageApiProvider : public QObject {
    Q_OBJECT
public:
    static inline const QString storeName = QStringLiteral("video-storage");

    // `folder` overrides the documents folder (tests).
    explicit VideoStorageApiProvider(QString folder = {}, QObject* parent = nullptr);
    ~VideoStorageApiProvider() override;

    std::unique_ptr<VideoStorageBox> box;

    // Completes when the opening has finished; true when the store is open.
    QCoro::Task<bool> opened();
    [[nodiscard]] bool isOpenFinished() const { return m_openFinished; }
    [[nodiscard]] const QString& openError() const { return m_openError; }
    [[nodiscard]] const QString& folder() const { return m_folder; }

    // True when some stored record's `downloadUrl` equals `url`; false without a store.
    QCoro::Task<bool> anyRecordWithUrl(QString url);
    // Stores `record` under the next key. `alreadyStored` when its link is stored already,
    // `unavailable` without a store, `failed` when the write failed; the message says why.
    QCoro::Task<StoreWriteResult> addRecord(DownloadsModel record);
    // The stored records, oldest first; empty without a store.
    QCoro::Task<QList<DownloadsModel>> allRecords();
    // Deletes every stored record whose `id` equals the row's `id`, and nothing else.
    QCoro::Task<StoreWriteResult> deleteById(DownloadsModel row);

Q_SIGNALS:
    void openFinished(bool ok);

private:
    QCoro::Task<> openStore();

    QString m_folder;
    std::unique_ptr<VideoStorageBox> m_opening;
    bool m_openFinished = false;
    QString m_openError;
};

} // namespace tavora::downloads
