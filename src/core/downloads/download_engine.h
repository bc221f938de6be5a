#pragma once

#include "core/downloads/download_progress.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QThread>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace tavora::downloads {

// Cancels the transfer it was handed to. A fresh token is made for every download.
class CancelToken : public QObject {
    Q_OBJECT
public:
    void cancel()
    {
        if (m_cancelled)
            return;
        m_cancelled = true;
        Q_EMIT cancelled();
    }
    [[nodiscard]] bool isCancelled() const { return m_cancelled; }

Q_SIGNALS:
    void cancelled();

private:
    bool m_cancelled = false;
};

// Receives the engine's progress reports (at most one a second) on the caller's thread.
using DownloadProgressCallback = std::function<void(const DownloadProgress&)>;

// The download engine: fetches one address into the download folder (the per-user
// application data folder) over a plain connection, reporting progress at most once a
// second, and tells whether a file is already there. The network and the disk are worked
// on the engine's own thread; results and reports arrive on the caller's thread.
//
// A transfer cut by the network goes on from its part file (Range and If-Range) after a
// growing wait, up to `maxTries` attempts in all; one that receives no byte for
// `stallTimeoutMs` fails at once so that the queue moves on. A paused (cancelled) or failed
// transfer keeps its part, and the next start of that file resumes it.
class DownloadEngine : public QObject {
    Q_OBJECT
public:
    struct Options {
        int stallTimeoutMs = 30000; // no byte for this long fails the transfer
        int retryWaitMs = 1000;     // the wait before the 2nd attempt; doubled for each next one
        int maxTries = 5;
    };

    // `folder` overrides the application data folder (tests).
    explicit DownloadEngine(QString folder = {}, QObject* parent = nullptr);
    DownloadEngine(QString folder, Options options, QObject* parent = nullptr);
    ~DownloadEngine() override;

    [[nodiscard]] const QString& folder() const { return m_folder; }
    [[nodiscard]] const Options& options() const { return m_options; }

    // The name the file of a record is saved under: the record's own `fileName` (made
    // safe) when it has one, otherwise the name `downloadFileName` gives its address.
    static QString fileNameFor(const QString& url, const std::optional<QString>& fileName = {});
    [[nodiscard]] QString filePathFor(const QString& url, const std::optional<QString>& fileName = {}) const;

    // Fetches `url` unless its file is already present; the file's path when the file is
    // there at the end, nothing otherwise (failure, cancellation, a status other than 200).
    QCoro::Task<std::optional<QString>> download(QString url, DownloadProgressCallback onProgress,
                                                 std::shared_ptr<CancelToken> cancelToken = {},
                                                 std::optional<QString> fileName = {});

    // True when the download folder holds a complete file with exactly this name. A
    // partial ".part" file never counts.
    QCoro::Task<bool> findFile(QString name);
    // The names of the complete files in the download folder, listed once.
    QCoro::Task<QSet<QString>> listFiles();
    // Removes a record's file and any partial file it left; true when nothing is left.
    QCoro::Task<bool> removeFile(QString url, std::optional<QString> fileName = {});
    // How much of a record's file a kept part holds (an empty report without one); not
    // confirmed, as the server has not answered yet.
    QCoro::Task<DownloadProgress> keptProgress(QString url, std::optional<QString> fileName = {});

    // The address as the console shows it: scheme, host, port and path; never the query
    // (signed addresses carry their signature there) nor user information.
    static QString addressForLog(const QUrl& url);

    static inline const QString partSuffix = QStringLiteral(".part");
    // True for the engine's own files beside a download ("x.part", "x.part.validator").
    static bool isWorkFile(const QString& name);

Q_SIGNALS:
    // A Persian message for the viewer about a failed download (shown as a red snackbar).
    void failed(const QString& message);

private:
    QCoro::Task<struct TransferOutcome> attempt(QUrl url, QString path, DownloadProgressCallback onProgress,
                                                std::shared_ptr<CancelToken> cancelToken);
    void reportFailure(const struct TransferOutcome& outcome);

    QString m_folder;
    Options m_options;
    QThread m_thread;
    QObject* m_threadContext = nullptr; // lives on m_thread
};

} // namespace tavora::downloads
