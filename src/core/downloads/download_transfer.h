#pragma once

#include "core/downloads/download_progress.h"
#include "core/downloads/download_resume.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QPromise>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <optional>

namespace tavora::downloads {

class DownloadHttpGet;

// How one attempt of a transfer ended, with what the console lines and the message need.
struct TransferOutcome {
    enum Kind {
        completed,    // every byte is in; the file is in place under its final name
        otherStatus,  // the server answered with another success status; no file kept
        failed,       // connection error, a body cut short, or an error status
        stalled,      // no byte for the stall bound
        restart,      // the part cannot be continued (200, another version, bad range): begin again
        cancelled,    // cancelled (paused) by the viewer; the part is kept for a resume
        localFailure, // the file could not be written; `localMessage` says why
    };
    Kind kind = failed;
    bool hasResponse = false;
    std::optional<int> status;
    QString statusMessage;
    QUrl finalUrl;
    QByteArray body; // the start of an error answer's body
    QString errorString;
    QString errorKind;
    QString localMessage;
    qint64 received = 0; // bytes of the file on disk at the end of the attempt

    // A network failure after which another attempt may go on from the part.
    [[nodiscard]] bool retryable() const;
};

// One attempt of a streamed download, living on the engine's worker thread. The body goes
// into `<file>.part` (continued from the part's length with Range and If-Range when the part
// and its validator allow it); only a complete body is renamed to the final name, after which the folder is synced.
// A failed or cancelled attempt keeps the part and its validator so that the next one resumes.
class TransferJob : public QObject {
    Q_OBJECT
public:
    TransferJob(QUrl url, QString partPath, QString finalPath, int stallTimeoutMs, QPromise<TransferOutcome> promise,
                qint64 startMs);
    ~TransferJob() override;

    static constexpr qsizetype writeBufferSize = 64 * 1024;
    static constexpr qsizetype errorBodyLimit = 4096;
    static constexpr qint64 maxBatch = 4 * 1024 * 1024; // bytes taken per readyRead
    // Written bytes after which the disk is asked to start writing them out (see flushBuffer).
    static constexpr qint64 writeBehindBytes = 8 * 1024 * 1024;

    // Both run on the worker thread.
    void start();
    void cancel();

Q_SIGNALS:
    void progressed(DownloadProgress report);

private:
    void onReadyRead();
    void onFinished();
    void checkStall();
    bool acceptAnswer(); // false when the attempt ended there
    bool openPartFile(bool append);
    bool flushBuffer();
    void failLocally(const QString& message);
    void endEarly(TransferOutcome::Kind kind, const QString& why);
    void finish(TransferOutcome outcome);
    void closePart();

    QUrl m_url;
    QString m_partPath;
    QString m_finalPath;
    downloadresume::ResumePoint m_resume;
    int m_stallTimeoutMs;
    QPromise<TransferOutcome> m_promise;
    bool m_reported = false;
    downloadprogress::Tracker m_tracker;
    QPointer<DownloadHttpGet> m_reply;
    QTimer m_stallCheck;
    QElapsedTimer m_sinceLastByte;
    int m_fd = -1;
    QByteArray m_buffer;
    qsizetype m_used = 0;
    qint64 m_notWrittenOut = 0; // bytes written to the part since the disk was last asked to write out
    qint64 m_received = 0;      // bytes of the file so far, the kept part included
    qint64 m_total = -1;        // the whole file's size
    bool m_answerChecked = false;
    bool m_writing = false;
    bool m_cancelled = false;
    std::optional<TransferOutcome::Kind> m_early; // stalled or restart, decided before finished()
    QString m_earlyWhy;
    QString m_localFailure;
    QByteArray m_errorBody;
};

} // namespace tavora::downloads
