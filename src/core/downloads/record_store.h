#pragma once

#include "core/downloads/store_frame.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

namespace tavora::downloads {

// The store's file engine: an append-only data file of frames, an index of the live
// values, and the exclusive lock that keeps a second program instance away from the
// files. Not thread-safe: its owner runs every call on one thread at a time.
class RecordStore {
public:
    using Entries = std::map<storeframe::StoreKey, QByteArray>;

    struct OpenResult {
        std::unique_ptr<RecordStore> store; // absent when the store could not be opened
        QString error;                      // Persian message when it could not
    };

    // Opens (or creates) "<name><dataExtension>" and takes "<name>.lock" in `folder`, both
    // owner-only (0600; a folder it creates is 0700). A damaged tail is first copied to
    // "<name>.damaged-<time>" beside them, then cut off, with one console line saying so; when
    // the copy cannot be made the store is not opened and the file stays as it is.
    static OpenResult open(const QString& folder, const QString& name);

    static inline const QString dataExtension = QStringLiteral(".store");
    // Rewrite when more than this many entries are dead ...
    static constexpr int compactionMinimum = 60;
    // ... and they are more than this share of the live ones.
    static constexpr double compactionRatio = 0.15;

    ~RecordStore();
    RecordStore(const RecordStore&) = delete;
    RecordStore& operator=(const RecordStore&) = delete;

    // Live values by key, integer keys ascending, then text keys.
    [[nodiscard]] const Entries& entries() const { return m_entries; }
    // One above the highest integer key seen since opening (deleted ones included); 0 if none.
    [[nodiscard]] std::uint32_t nextKey() const { return m_highestKey ? *m_highestKey + 1 : 0; }
    [[nodiscard]] int deadCount() const { return m_dead; }
    [[nodiscard]] QString dataPath() const { return m_dataPath; }

    // Each call appends one frame and makes it durable before returning true. On failure
    // the file is cut back to where it was, nothing changes in memory, and `error` holds
    // a Persian message.
    bool put(std::uint32_t key, const QByteArray& value, QString* error = nullptr);
    bool remove(const storeframe::StoreKey& key, QString* error = nullptr);

private:
    RecordStore() = default;
    bool append(const QByteArray& frame, QString* error);
    void noteKey(const storeframe::StoreKey& key);
    void compactIfNeeded();
    bool compact();

    QString m_dataPath;
    int m_lockFd = -1;
    QFile m_file;
    qint64 m_size = 0;
    Entries m_entries;
    int m_dead = 0;
    std::optional<std::uint32_t> m_highestKey;
};

} // namespace tavora::downloads
