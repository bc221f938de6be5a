/*
 * Fetches files into one folder, with disk work on the thread pool and transfers on a thread of
 * the engine's own. download returns the path at once if the finished file exists; otherwise it
 * repeats attempt until the file is complete, the failure is final or the viewer cancels. The
 * finished file, its part and the part's validator share one path derived from url and fileName,
 * so removeFile and keptProgress need the same pair that download was given. The outcome of a loop
 * that did not complete goes to reportFailure, which logs it and tells listeners.
 */
#include "core/downloads/download_engine.h"

#include "core/downloads/download_progress.h"
#include "core/downloads/download_resume.h"
#include "core/downloads/download_transfer.h"
#include "core/downloads/file_naming.h"

#include <QCoroFuture>
#include <QCoroTimer>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>

namespace tavora::downloads {

namespace {

qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// A failure body in the console is cut to this many characters.
constexpr int bodyLogLimit = 300;

QString orNull(const QString& text, bool present)
{
    return present ? text : QStringLiteral("null");
}

} // namespace

DownloadEngine::DownloadEngine(QString folder, QObject* parent)
    : DownloadEngine(std::move(folder), Options{}, parent)
{
}

DownloadEngine::DownloadEngine(QString folder, Options options, QObject* parent)
    : QObject(parent)
    , m_folder(folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) : folder)
    , m_options(options)
{
    m_thread.setObjectName(QStringLiteral("downloads"));
    // Created without a parent, since an object with a parent cannot be moved to another thread.
    // Calls posted to it run on the download thread.
    m_threadContext = new QObject;
    m_threadContext->moveToThread(&m_thread);
    // The context, the network client and any transfer still running go with the thread, on
    // the thread itself as it ends. (A deleteLater posted there is dropped when the manager
    // goes at exit, after the application object.)
    QObject* context = m_threadContext;
    connect(
        &m_thread, &QThread::finished, context, [context] { delete context; }, Qt::DirectConnection);
    m_thread.start();
}

DownloadEngine::~DownloadEngine()
{
    // quit ends the thread's event loop, and wait blocks until the finished handler has deleted
    // the context. A QThread must not be destroyed while it is still running.
    m_thread.quit();
    m_thread.wait();
}

QString DownloadEngine::fileNameFor(const QString& url, const std::optional<QString>& fileName)
{
    if (fileName) {
        // A given name that has nothing left after sanitizing counts as not given, and the name
        // comes from the url instead.
        const QString safe = sanitizeFileName(*fileName);
        if (!safe.isEmpty())
            return safe;
    }
    return downloadFileName(url);
}

QString DownloadEngine::filePathFor(const QString& url, const std::optional<QString>& fileName) const
{
    return QDir(m_folder).filePath(fileNameFor(url, fileName));
}

QCoro::Task<QSet<QString>> DownloadEngine::listFiles()
{
    // The worker gets a copy of the folder and does not touch the engine, which may be destroyed
    // while the listing runs. A folder that does not exist gives an empty set.
    const QString folder = m_folder;
    auto future = QtConcurrent::run([folder] {
        QSet<QString> names;
        const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot |
                                                           QDir::System);
        for (const QString& entry : entries) {
            if (!isWorkFile(entry))
                names.insert(entry);
        }
        return names;
    });
    auto result = co_await future;
    co_return result;
}

QCoro::Task<bool> DownloadEngine::findFile(QString name)
{
    if (name.isEmpty())
        co_return false;
    const QSet<QString> names = co_await listFiles();
    // The match is exact and case-sensitive, whatever the file system's own rules are.
    co_return names.contains(name);
}

QCoro::Task<bool> DownloadEngine::removeFile(QString url, std::optional<QString> fileName)
{
    const QString path = filePathFor(url, fileName);
    auto future = QtConcurrent::run([path] {
        // The validator goes before the part, so an interruption between the two cannot leave a
        // validator without its part. The result speaks only for the finished file: true when it
        // was already absent or has been removed.
        QFile::remove(path + partSuffix + downloadresume::validatorSuffix);
        QFile::remove(path + partSuffix);
        return !QFile::exists(path) || QFile::remove(path);
    });
    auto result = co_await future;
    co_return result;
}

QCoro::Task<DownloadProgress> DownloadEngine::keptProgress(QString url, std::optional<QString> fileName)
{
    const QString part = filePathFor(url, fileName) + partSuffix;
    // Trimmed and parsed in the same way as in download, so that both name the same address.
    const QString address = QUrl(url.trimmed()).toString();
    auto future = QtConcurrent::run([part, address] { return downloadresume::keptProgress(part, address); });
    auto result = co_await future;
    co_return result;
}

// listFiles leaves these names out, and findFile relies on that: a part still being fetched does
// not count as a finished file.
bool DownloadEngine::isWorkFile(const QString& name)
{
    return name.endsWith(partSuffix) || name.endsWith(partSuffix + downloadresume::validatorSuffix);
}

// Keeps the scheme, host, port and path. User names, passwords and query values stay out of the
// console.
QString DownloadEngine::addressForLog(const QUrl& url)
{
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
}

QCoro::Task<std::optional<QString>> DownloadEngine::download(QString url, DownloadProgressCallback onProgress,
                                                             std::shared_ptr<CancelToken> cancelToken,
                                                             std::optional<QString> fileName)
{
    const QString name = fileNameFor(url, fileName);
    const QString path = QDir(m_folder).filePath(name);
    // The engine may be destroyed during any wait below. Locals live on in the coroutine, but
    // members may be used after a wait only once self has been checked.
    QPointer<DownloadEngine> self(this);

    const bool present = co_await findFile(name);
    if (present)
        co_return path;
    if (!self)
        co_return std::nullopt;

    const QUrl address(url.trimmed());
    const QString scheme = address.scheme().toLower();
    // Comes after the look in the folder, so a file already on disk is returned even when its url
    // is unusable. A relative address, or one with a scheme such as ftp, ends here with a message
    // to the viewer.
    if (!address.isValid() || address.host().isEmpty() || (scheme != u"http" && scheme != u"https")) {
        TransferOutcome outcome;
        outcome.kind = TransferOutcome::localFailure;
        outcome.errorString = QStringLiteral("not a web address: ") + url;
        outcome.errorKind = QStringLiteral("invalid address");
        outcome.localMessage = QStringLiteral("نشانی این فایل معتبر نیست؛ دانلود انجام نشد.");
        reportFailure(outcome);
        co_return std::nullopt;
    }
    if (cancelToken && cancelToken->isCancelled())
        co_return std::nullopt;

    TransferOutcome outcome;
    int restarts = 0;
    // tries counts the attempts that used up a chance, starting at 1. A restart is free but
    // allowed only twice, so a host that keeps asking for one cannot hold the loop forever; the
    // third is judged like any other failure.
    for (int tries = 1;; ++tries) {
        QCoro::Task<TransferOutcome> attempting = attempt(address, path, onProgress, cancelToken);
        outcome = co_await attempting;
        if (!self)
            co_return std::nullopt;
        if (outcome.kind == TransferOutcome::completed)
            co_return path;
        if (outcome.kind == TransferOutcome::restart && restarts < 2) {
            // Another version of the file, a host that ignores ranges or a part longer than
            // the file: the part is dropped and the file fetched from its first byte.
            ++restarts;
            // Cancels the loop's own increment, so the next attempt has the same number as this
            // one.
            --tries;
            qInfo().noquote() << "download: the kept part does not fit" << addressForLog(address)
                              << "- starting again from the first byte";
            const QString part = path + partSuffix;
            QFuture<void> removing = QtConcurrent::run([part] {
                QFile::remove(part + downloadresume::validatorSuffix);
                QFile::remove(part);
            });
            // The removal has to finish before the next attempt, which uses the same part path.
            co_await removing;
            if (!self)
                co_return std::nullopt;
            continue;
        }
        if (!outcome.retryable() || tries >= m_options.maxTries)
            break;
        // The wait doubles each time: with retryWaitMs at 1000 it is 1000, 2000, then 4000 ms. The
        // last try is not followed by a wait, so a maxTries of 3 gives two waits.
        const int waitMs = m_options.retryWaitMs * (1 << (tries - 1));
        qInfo().noquote() << QStringLiteral("download cut (%1) at %2 bytes; try %3 of %4 in %5 ms")
                                 .arg(outcome.errorKind)
                                 .arg(outcome.received)
                                 .arg(tries + 1)
                                 .arg(m_options.maxTries)
                                 .arg(waitMs);
        QElapsedTimer waited;
        waited.start();
        // Sleeps in slices of at most 50 ms so that a cancel is noticed soon, without blocking the
        // thread. The loop reads only locals and can outlast the engine; self is checked right
        // after it.
        while (waited.elapsed() < waitMs && !(cancelToken && cancelToken->isCancelled())) {
            QCoro::Task<> sleeping = QCoro::sleepFor(
                std::chrono::milliseconds(std::min<qint64>(50, waitMs - waited.elapsed())));
            co_await sleeping;
        }
        if (!self)
            co_return std::nullopt;
        if (cancelToken && cancelToken->isCancelled()) {
            // Discards the details of the failed try, so the cancel is not reported as a broken
            // connection.
            outcome = {};
            outcome.kind = TransferOutcome::cancelled;
            break;
        }
    }
    reportFailure(outcome);
    co_return std::nullopt;
}

QCoro::Task<TransferOutcome> DownloadEngine::attempt(QUrl url, QString path, DownloadProgressCallback onProgress,
                                                     std::shared_ptr<CancelToken> cancelToken)
{
    // A signal sent before the connection below is made would not reach the job, so an earlier
    // cancel has to be caught here.
    if (cancelToken && cancelToken->isCancelled()) {
        TransferOutcome outcome;
        outcome.kind = TransferOutcome::cancelled;
        co_return outcome;
    }
    QPromise<TransferOutcome> promise;
    // The future is taken first because the promise is then moved into the job, which supplies the
    // outcome from its own thread.
    QFuture<TransferOutcome> future = promise.future();
    auto* job = new TransferJob(url, path + partSuffix, path, m_options.stallTimeoutMs, std::move(promise), nowMs());
    job->moveToThread(&m_thread);

    QObject receiver; // ties the progress reports to this attempt, on this thread
    // The job lives on the download thread, so each report is queued to this one and needs its
    // event loop running. Reports still queued when the attempt ends are dropped together with
    // receiver.
    connect(job, &TransferJob::progressed, &receiver, [onProgress](const DownloadProgress& report) {
        if (onProgress)
            onProgress(report);
    });
    if (cancelToken)
        connect(cancelToken.get(), &CancelToken::cancelled, job, &TransferJob::cancel);
    // Parent and child must belong to the same thread, so the job is adopted on the download
    // thread. As a child of the context, a job still running is deleted with it.
    QMetaObject::invokeMethod(m_threadContext, [this, job] {
        job->setParent(m_threadContext);
        job->start();
    });
    TransferOutcome outcome = co_await future;
    co_return outcome;
}

// Logs whatever outcome it is given, a cancel included, but emits failed only when there is
// something to tell the viewer.
void DownloadEngine::reportFailure(const TransferOutcome& outcome)
{
    // The failure, one line each: the error, its kind, the answer's body, status, final
    // address and status message ("null" without an answer).
    const bool answered = outcome.hasResponse;
    qInfo().noquote() << (outcome.kind == TransferOutcome::localFailure ? outcome.localMessage : outcome.errorString);
    qInfo().noquote() << outcome.errorKind;
    // The body is decoded before it is cut, so the limit counts characters and does not split a
    // multi-byte one.
    qInfo().noquote() << orNull(QString::fromUtf8(outcome.body).left(bodyLogLimit),
                                answered && !outcome.body.isEmpty());
    // The argument is evaluated before orNull looks at its flag, so the optional status needs its
    // own test here.
    qInfo().noquote() << orNull(outcome.status ? QString::number(*outcome.status) : QString(),
                                answered && outcome.status);
    qInfo().noquote() << orNull(addressForLog(outcome.finalUrl), answered);
    qInfo().noquote() << orNull(outcome.statusMessage, answered && !outcome.statusMessage.isEmpty());

    QString message;
    switch (outcome.kind) {
    case TransferOutcome::cancelled:
    case TransferOutcome::completed:
        return; // the viewer asked for it; nothing to tell
    case TransferOutcome::localFailure:
        message = outcome.localMessage;
        break;
    case TransferOutcome::stalled:
        // Rounds the timeout up to whole seconds: 2500 ms is shown as 3, and 1000 ms as 1.
        message =
            QStringLiteral(
                "سرور فایل %1 ثانیه چیزی نفرستاد؛ دانلود متوقف شد. با زدن «دانلود» از همان‌جا ادامه پیدا می‌کند.")
                .arg((m_options.stallTimeoutMs + 999) / 1000);
        break;
    // Three messages share this branch: retries used up, an answer with a status that is not worth
    // retrying, and no answer at all. The retryable test comes first, so a failure of that kind
    // gets the message about resuming even if a status arrived.
    case TransferOutcome::restart:
    case TransferOutcome::otherStatus:
    case TransferOutcome::failed:
        if (outcome.retryable()) {
            message =
                QStringLiteral(
                    "اتصال به سرور فایل قطع شد و پس از %1 تلاش دانلود متوقف شد؛ با زدن «دانلود» از همان‌جا ادامه پیدا می‌کند.")
                    .arg(m_options.maxTries);
        } else if (answered && outcome.status) {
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

} // namespace tavora::downloads
