/*
 * Downloads web files into one folder, running transfers on a worker thread while the caller
 * awaits the outcome. A download first looks for a finished file of that name, then checks the
 * address, then hands a job to the worker and waits on its future. Folder listing and removal run
 * on Qt's thread pool instead. Unsuccessful outcomes are logged in one place, which also decides
 * whether the viewer gets a message.
 */
#include "core/utils/download_manager.h"

#include "core/utils/download_file_name.h"
#include "core/utils/download_progress.h"
#include "core/utils/download_transfer.h"

#include <QCoroFuture>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>

namespace {

qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

QString orNull(const QString& text, bool present)
{
    return present ? text : QStringLiteral("null");
}

}  // namespace

DownloadManager::DownloadManager(QString folder, QObject* parent)
    : QObject(parent),
      m_folder(folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) : folder)
{
    m_thread.setObjectName(QStringLiteral("downloads"));
    // Has no parent, since an object with one cannot be moved to another thread. Living on the
    // worker, it is the target for calls that must run there and the parent of what is made there.
    m_threadContext = new QObject;
    m_threadContext->moveToThread(&m_thread);
    // The context, the network client and any transfer still running go with the thread.
    connect(&m_thread, &QThread::finished, m_threadContext, &QObject::deleteLater);
    m_thread.start();
}

DownloadManager::~DownloadManager()
{
    // Waiting matters: a QThread must not be destroyed while running, and work queued on the
    // worker uses this object.
    m_thread.quit();
    m_thread.wait();
}

// Creates the client on first use rather than in the constructor, because a child must be made in
// the thread its parent lives in.
QNetworkAccessManager* DownloadManager::network()
{
    // Only called on the engine's thread. A client of its own: none of the service's
    // headers, token, certificate or base address.
    if (!m_network)
        m_network = new QNetworkAccessManager(m_threadContext);
    return m_network;
}

QString DownloadManager::fileNameFor(const QString& url, const std::optional<QString>& fileName)
{
    // A given name wins unless sanitizing leaves nothing of it; then the name comes from the
    // address.
    if (fileName) {
        const QString safe = sanitizeFileName(*fileName);
        if (!safe.isEmpty())
            return safe;
    }
    return downloadFileName(url);
}

QString DownloadManager::filePathFor(const QString& url, const std::optional<QString>& fileName) const
{
    return QDir(m_folder).filePath(fileNameFor(url, fileName));
}

QCoro::Task<QSet<QString>> DownloadManager::listFiles()
{
    // The pool thread works on a copy, so it never touches this object, which may go away
    // meanwhile.
    const QString folder = m_folder;
    auto future = QtConcurrent::run([folder] {
        QSet<QString> names;
        const QStringList entries =
            QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);
        for (const QString& entry : entries) {
            // Unfinished downloads are left out, so a partial file does not pass for a present
            // one.
            if (!entry.endsWith(partSuffix))
                names.insert(entry);
        }
        return names;
    });
    auto result = co_await future;
    co_return result;
}

QCoro::Task<bool> DownloadManager::findFile(QString name)
{
    if (name.isEmpty())
        co_return false;
    const QSet<QString> names = co_await listFiles();
    co_return names.contains(name);
}

QCoro::Task<bool> DownloadManager::removeFile(QString url, std::optional<QString> fileName)
{
    const QString path = filePathFor(url, fileName);
    auto future = QtConcurrent::run([path] {
        // The result for the partial file is ignored; success means that the finished file is
        // gone, including when it never existed.
        QFile::remove(path + partSuffix);
        return !QFile::exists(path) || QFile::remove(path);
    });
    auto result = co_await future;
    co_return result;
}

QString DownloadManager::calcDownloadSpeed(qint64 startMs, qint64 received, QList<qint64>& samples)
{
    return downloadprogress::calcDownloadSpeed(startMs, received, samples, nowMs());
}

QString DownloadManager::calcRemainingTime(qint64 startMs, qint64 received, QList<qint64>& samples, qint64 total)
{
    return downloadprogress::calcRemainingTime(startMs, received, samples, total, nowMs());
}

// Gives the file's path when it is already there or the transfer completes, and nullopt otherwise.
// Parameters are taken by value because the coroutine outlives the call expression that supplied
// them.
QCoro::Task<std::optional<QString>> DownloadManager::download(QString url, DownloadProgressCallback onProgress,
                                                              std::shared_ptr<CancelToken> cancelToken,
                                                              std::optional<QString> fileName)
{
    const QString name = fileNameFor(url, fileName);
    const QString path = QDir(m_folder).filePath(name);
    const qint64 startMs = nowMs();
    // The manager may be destroyed while this coroutine is suspended, so this is checked after a
    // wait before members are used again.
    QPointer<DownloadManager> self(this);

    const bool present = co_await findFile(name);
    if (present)
        co_return path;
    if (!self)
        co_return std::nullopt;

    const QUrl address(url.trimmed());
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || address.host().isEmpty() || (scheme != u"http" && scheme != u"https")) {
        TransferOutcome outcome;
        outcome.kind = TransferOutcome::localFailure;
        outcome.errorString = QStringLiteral("not a web address: ") + url;
        outcome.errorKind = QStringLiteral("invalid address");
        outcome.localMessage = QStringLiteral("نشانی این فایل معتبر نیست؛ دانلود انجام نشد.");
        // A refused address takes the same route as a failed transfer: log lines, then the failed
        // signal.
        reportFailure(outcome);
        co_return std::nullopt;
    }
    // An early cancel ends quietly, without the failed signal. There is no suspension between here
    // and the connection to the token below.
    if (cancelToken && cancelToken->isCancelled())
        co_return std::nullopt;

    QPromise<TransferOutcome> promise;
    // The future has to be taken before the promise is moved into the job.
    QFuture<TransferOutcome> future = promise.future();
    auto* job = new TransferJob(address, path + partSuffix, path, std::move(promise), startMs);
    // The job gets no parent above because it could not change threads with one; it is adopted
    // once on the worker.
    job->moveToThread(&m_thread);

    // Lives in the coroutine frame, so the reports are queued to the caller's thread and stop when
    // the frame goes.
    QObject receiver;  // ties the progress reports to this call, on this thread
    connect(job, &TransferJob::progressed, &receiver, [onProgress](const downloadprogress::Report& report) {
        if (onProgress)
            onProgress(report.percent, report.size, report.speed, report.remaining);
    });
    // The job lives on the worker, so a cancel emitted on another thread is queued and handled
    // there.
    if (cancelToken)
        connect(cancelToken.get(), &CancelToken::cancelled, job, &TransferJob::cancel);
    // Adoption, creation of the client and the start all belong to the worker's thread. The signal
    // connections are made before this, so no early report is lost.
    QMetaObject::invokeMethod(m_threadContext, [this, job] {
        job->setParent(m_threadContext);
        job->start(network());
    });

    const TransferOutcome outcome = co_await future;
    if (!self)
        co_return std::nullopt;
    if (outcome.kind == TransferOutcome::completed)
        co_return path;
    reportFailure(outcome);
    co_return std::nullopt;
}

// Logs the outcome first and then picks the viewer's message, so a cancelled transfer leaves log
// lines but emits nothing.
void DownloadManager::reportFailure(const TransferOutcome& outcome)
{
    // The failure, one line each: the error, its kind, the answer's body, status, final
    // address and status message ("null" without an answer).
    const bool answered = outcome.hasResponse;
    qInfo().noquote() << (outcome.kind == TransferOutcome::localFailure ? outcome.localMessage : outcome.errorString);
    qInfo().noquote() << outcome.errorKind;
    qInfo().noquote() << orNull(QString::fromUtf8(outcome.body), answered && !outcome.body.isEmpty());
    // The inner test is needed as well: both arguments are evaluated before orNull runs, and an
    // empty status must not be dereferenced.
    qInfo().noquote() << orNull(outcome.status ? QString::number(*outcome.status) : QString(), answered && outcome.status);
    qInfo().noquote() << orNull(outcome.finalUrl, answered);
    qInfo().noquote() << orNull(outcome.statusMessage, answered && !outcome.statusMessage.isEmpty());

    QString message;
    switch (outcome.kind) {
    case TransferOutcome::cancelled:
    case TransferOutcome::completed:
        return;  // the viewer asked for it; nothing to tell
    case TransferOutcome::localFailure:
        message = outcome.localMessage;
        break;
    case TransferOutcome::otherStatus:
    case TransferOutcome::failed:
        // With status 404 and message "Not Found", the text ends in "404 Not Found"; without a
        // status the connection is named as the cause.
        if (answered && outcome.status) {
            message = QStringLiteral("دانلود انجام نشد؛ پاسخ سرور فایل: %1").arg(*outcome.status);
            if (!outcome.statusMessage.isEmpty())
                message += u' ' + outcome.statusMessage;
        } else {
            message = QStringLiteral("دانلود انجام نشد؛ اتصال به سرور فایل برقرار نشد.");
        }
        break;
    }
    Q_EMIT failed(message);
}
