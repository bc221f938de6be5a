#pragma once

#include "core/utils/download_progress.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QPromise>
#include <QString>
#include <QUrl>

#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

// How one transfer ended, with what the console lines and the message need.
struct TransferOutcome {
    enum Kind {
        completed,     // status 200; the file is in place under its final name
        otherStatus,   // the server answered with another success status; no file kept
        failed,        // connection error or error status; no file kept
        cancelled,     // cancelled by the viewer; no file kept
        localFailure,  // the file could not be written; `localMessage` says why
    };
    Kind kind = failed;
    bool hasResponse = false;
    std::optional<int> status;
    QString statusMessage;
    QString finalUrl;
    QByteArray body;  // the start of an error answer's body
    QString errorString;
    QString errorKind;
    QString localMessage;
};
Q_DECLARE_METATYPE(downloadprogress::Report)

// One streamed download, living on the engine's worker thread. The body goes into
// `<file>.part` through a large buffer; only a complete answer with status 200 is renamed
// to the final name. Everything else removes the partial file.
class TransferJob : public QObject {
    Q_OBJECT
public:
    TransferJob(QUrl url, QString partPath, QString finalPath, QPromise<TransferOutcome> promise,
                qint64 startMs);
    ~TransferJob() override;

    // Measured against curl on loopback: a buffer that stays in the CPU cache writes far
    // faster than a multi-megabyte one, and the reply's own buffer bounds memory use.
    static constexpr qsizetype writeBufferSize = 128 * 1024;
    static constexpr qint64 readBufferSize = 4 * 1024 * 1024;
    static constexpr qsizetype errorBodyLimit = 4096;

    // Both run on the worker thread.
    void start(QNetworkAccessManager* network);
    void cancel();

Q_SIGNALS:
    void progressed(downloadprogress::Report report);

private:
    void onReadyRead();
    void onFinished();
    bool openPartFile();
    bool flushBuffer();
    void failLocally(const QString& message);
    void finish(TransferOutcome outcome);
    void discardPartFile();

    QUrl m_url;
    QString m_partPath;
    QString m_finalPath;
    QPromise<TransferOutcome> m_promise;
    bool m_reported = false;
    downloadprogress::Tracker m_tracker;
    QPointer<QNetworkReply> m_reply;
    int m_fd = -1;
    QByteArray m_buffer;
    qsizetype m_used = 0;
    qint64 m_received = 0;
    qint64 m_total = -1;
    bool m_statusChecked = false;
    bool m_writing = false;
    bool m_cancelled = false;
    QString m_localFailure;
    QByteArray m_errorBody;
};
