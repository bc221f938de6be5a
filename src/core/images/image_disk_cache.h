#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <QThreadPool>

#include <memory>
#include <optional>

namespace tavora::images {

// Pictures kept on disk between runs, one file per key, bounded in size: when the folder
// grows past its limit the least recently used files (by modification time, refreshed on
// every read) are removed. All file work runs on one worker thread, in order.
class ImageDiskCache {
public:
    ImageDiskCache(QString directory, qint64 maxBytes);
    ~ImageDiskCache();
    ImageDiskCache(const ImageDiskCache&) = delete;
    ImageDiskCache& operator=(const ImageDiskCache&) = delete;

    // "images" in the user's cache folder, 200 MB.
    static ImageDiskCache& shared();

    // A file name for what identifies a picture (its kind, address and client certificate).
    static QString keyFor(const QString& kind, const QString& address, const QString& certificateChain,
                          const QString& privateKey);

    QCoro::Task<std::optional<QByteArray>> read(QString key);
    void write(QString key, QByteArray bytes);
    void remove(QString key);

    // Waits for the queued file work (tests).
    void waitForIdle();

    [[nodiscard]] const QString& directory() const { return m_directory; }

private:
    struct State;
    QString m_directory;
    std::shared_ptr<State> m_state;
    QThreadPool m_pool;
};

} // namespace tavora::images
