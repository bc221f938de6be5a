#include "core/downloads/download_transfer.h"

#include "core/downloads/download_http.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace tavora::downloads {

namespace {

QString diskFailureMessage(int err)
{
    if (err == ENOSPC || err == EDQUOT)
        return QStringLiteral(
            "فضای دیسک برای ذخیره‌ی این فایل کافی نیست؛ دانلود متوقف شد.");
    return QStringLiteral(
        "فایل دانلود در پوشه‌ی دانلودها نوشته نشد؛ دانلود متوقف شد.");
}

qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// Makes a rename in `folder` survive a power cut.
void syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

bool TransferOutcome::retryable() const
{
    // A dropped connection or a body cut short; not an error status, not a stall.
    return kind == failed && (!status || *status == 200 || *status == 206);
}

TransferJob::TransferJob(QUrl url, QString partPath, QString finalPath, int stallTimeoutMs,
                         QPromise<TransferOutcome> promise, qint64 startMs)
    : m_url(std::move(url))
    , m_partPath(std::move(partPath))
    , m_finalPath(std::move(finalPath))
    , m_stallTimeoutMs(stallTimeoutMs)
    , m_promise(std::move(promise))
    , m_tracker(startMs)
    , m_stallCheck(this)
{
    m_promise.start();
}

TransferJob::~TransferJob()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
    if (!m_reported) {
        flushBuffer();
        closePart();
        TransferOutcome outcome;
        outcome.kind = TransferOutcome::cancelled;
        finish(std::move(outcome));
    }
}

void TransferJob::start()
{
    if (m_cancelled) { // cancelled before it could start
        TransferOutcome outcome;
        outcome.kind = TransferOutcome::cancelled;
        outcome.errorString = QStringLiteral("cancelled before the request was sent");
        outcome.errorKind = QStringLiteral("OperationCanceledError");
        finish(std::move(outcome));
        deleteLater();
        return;
    }
    m_resume = downloadresume::resumePoint(m_partPath, m_url.toString());
    // A plain request: none of the service's headers, token or certificate; the bytes as
    // stored, so that ranges count the file's own bytes.
    QList<QPair<QByteArray, QByteArray>> headers;
    if (m_resume.offset > 0) {
        headers.append({"Range", "bytes=" + QByteArray::number(m_resume.offset) + '-'});
        headers.append({"If-Range", m_resume.validator.ifRange()});
    }
    m_reply = new DownloadHttpGet(m_url, headers, this);
    connect(m_reply, &DownloadHttpGet::readyRead, this, &TransferJob::onReadyRead);
    connect(m_reply, &DownloadHttpGet::metaDataChanged, this, [this] { m_sinceLastByte.restart(); });
    connect(m_reply, &DownloadHttpGet::finished, this, &TransferJob::onFinished);
    m_reply->start();
    m_stallCheck.setInterval(std::clamp(m_stallTimeoutMs / 10, 20, 1000));
    connect(&m_stallCheck, &QTimer::timeout, this, &TransferJob::checkStall);
    m_sinceLastByte.start();
    m_stallCheck.start();
}

void TransferJob::cancel()
{
    if (m_reported)
        return;
    m_cancelled = true;
    if (m_reply)
        m_reply->abort();
}

void TransferJob::checkStall()
{
    if (m_sinceLastByte.elapsed() >= m_stallTimeoutMs)
        endEarly(TransferOutcome::stalled, QStringLiteral("no byte came for %1 ms").arg(m_stallTimeoutMs));
}

void TransferJob::endEarly(TransferOutcome::Kind kind, const QString& why)
{
    if (m_early || m_reported)
        return;
    m_early = kind;
    m_earlyWhy = why;
    if (m_reply && m_reply->isRunning())
        m_reply->abort(); // finishes through onFinished
}

bool TransferJob::acceptAnswer()
{
    m_answerChecked = true;
    const int status = m_reply->status();
    const QByteArray encoding = m_reply->rawHeader("content-encoding").trimmed().toLower();
    const qint64 length = encoding.isEmpty() || encoding == "identity" ? m_reply->contentLength() : -1;
    const QByteArray etag = m_reply->rawHeader("etag");
    const QByteArray lastModified = m_reply->rawHeader("last-modified");

    if (m_resume.offset > 0 && status == 206) {
        // The rest of the same file: it must start where the part ends and run to the end.
        const auto range = downloadresume::parseContentRange(m_reply->rawHeader("content-range"));
        const auto& kept = m_resume.validator;
        const bool sameVersion = kept.etag.isEmpty() || etag.isEmpty() || etag == kept.etag;
        if (!range || range->first != m_resume.offset || (range->total >= 0 && range->last != range->total - 1) ||
            (kept.total >= 0 && range->total >= 0 && range->total != kept.total) || !sameVersion) {
            endEarly(TransferOutcome::restart, QStringLiteral("the answer does not continue the kept part"));
            return false;
        }
        if (!openPartFile(true))
            return false;
        m_received = m_resume.offset;
        m_total = range->total >= 0 ? range->total : (length >= 0 ? m_resume.offset + length : -1);
        m_tracker.setBase(m_received);
        if (m_total > 0)
            Q_EMIT progressed(downloadprogress::startReport(m_received, m_total));
        return true;
    }
    if (m_resume.offset > 0 && status == 416) {
        endEarly(TransferOutcome::restart, QStringLiteral("the kept part is not a piece of this file"));
        return false;
    }
    if (status != 200)
        return true; // any other body is kept short for the log
    // The whole file from its first byte (also when the host ignored Range or If-Range found
    // another version): the part starts again, and only then names the new version.
    if (!openPartFile(false))
        return false;
    m_received = 0;
    m_total = length;
    const QString validatorPath = m_partPath + downloadresume::validatorSuffix;
    downloadresume::Validator validator{m_url.toString(), etag, lastModified, length};
    if (validator.ifRange().isEmpty() || !downloadresume::writeValidator(validatorPath, validator))
        QFile::remove(validatorPath); // without one the part can only start again
    return true;
}

bool TransferJob::openPartFile(bool append)
{
    if (!QDir().mkpath(QFileInfo(m_partPath).absolutePath())) {
        failLocally(QStringLiteral("پوشه‌ی دانلودها ساخته نشد؛ دانلود متوقف شد."));
        return false;
    }
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
    m_fd = ::open(QFile::encodeName(m_partPath).constData(), flags, 0644);
    if (m_fd < 0) {
        failLocally(QStringLiteral(
            "فایل دانلود در پوشه‌ی دانلودها ساخته نشد؛ دانلود متوقف شد."));
        return false;
    }
    m_buffer.resize(writeBufferSize);
    m_writing = true;
    return true;
}

bool TransferJob::flushBuffer()
{
    if (m_fd < 0)
        return m_used == 0;
    const char* data = m_buffer.constData();
    qsizetype left = m_used;
    while (left > 0) {
        const ssize_t written = ::write(m_fd, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            failLocally(diskFailureMessage(written < 0 ? errno : ENOSPC));
            return false;
        }
        data += written;
        left -= written;
        m_notWrittenOut += written;
    }
    m_used = 0;
#ifdef Q_OS_LINUX
    // The disk starts writing the part out while the rest arrives (without waiting here), so
    // the flush that completes the file waits for a few megabytes, not for the whole file.
    if (m_notWrittenOut >= writeBehindBytes) {
        ::sync_file_range(m_fd, 0, 0, SYNC_FILE_RANGE_WRITE);
        m_notWrittenOut = 0;
    }
#endif
    return true;
}

void TransferJob::onReadyRead()
{
    if (!m_reply || !m_localFailure.isEmpty() || m_early)
        return;
    m_sinceLastByte.restart();
    if (!m_answerChecked && !acceptAnswer())
        return;
    if (!m_writing) {
        char chunk[4096];
        for (qint64 n; (n = m_reply->read(chunk, sizeof chunk)) > 0;) {
            if (m_errorBody.size() < errorBodyLimit)
                m_errorBody.append(chunk, std::min<qsizetype>(n, errorBodyLimit - m_errorBody.size()));
        }
        return;
    }
    bool got = false;
    // A bounded batch: a host faster than the disk would otherwise keep this loop going for
    // the whole file, and a cancel or the stall check would wait for it. The socket calls
    // again while bytes are waiting.
    for (qint64 batch = 0; batch < maxBatch;) {
        if (m_used == m_buffer.size() && !flushBuffer())
            return;
        const qint64 n = m_reply->read(m_buffer.data() + m_used, m_buffer.size() - m_used);
        if (n <= 0)
            break;
        m_used += n;
        m_received += n;
        batch += n;
        got = true;
    }
    if (got) {
        if (auto report = m_tracker.onChunk(m_received, m_total, nowMs()))
            Q_EMIT progressed(*report);
    }
}

void TransferJob::failLocally(const QString& message)
{
    if (!m_localFailure.isEmpty())
        return;
    m_localFailure = message;
    if (m_reply && m_reply->isRunning())
        m_reply->abort(); // finishes through onFinished
}

void TransferJob::onFinished()
{
    if (m_reported || !m_reply)
        return;
    m_stallCheck.stop();
    DownloadHttpGet* reply = m_reply;
    const bool failed = reply->error() != DownloadHttpGet::Error::none;
    if (m_localFailure.isEmpty() && !m_early && !m_cancelled) {
        if (!failed)
            onReadyRead(); // anything still waiting; also checks an answer without a body
        else if (!m_answerChecked && reply->status() > 0)
            acceptAnswer(); // an error status without a body (416) still says what to do
    }

    TransferOutcome outcome;
    if (!m_cancelled && reply->status() > 0) {
        outcome.hasResponse = true;
        outcome.status = reply->status();
        outcome.statusMessage = QString::fromLatin1(reply->reasonPhrase());
        outcome.finalUrl = reply->url();
        outcome.body = m_errorBody;
    }
    outcome.errorString = reply->errorString();
    outcome.errorKind = reply->errorKind();

    const bool bodyWritten = m_writing && flushBuffer();
    if (!m_localFailure.isEmpty()) {
        outcome.kind = TransferOutcome::localFailure;
        outcome.localMessage = m_localFailure;
    } else if (m_early) {
        outcome.kind = *m_early;
        outcome.errorString = m_earlyWhy;
        outcome.errorKind = *m_early == TransferOutcome::stalled ? QStringLiteral("stalled")
                                                                 : QStringLiteral("restart");
    } else if (m_cancelled) {
        outcome.kind = TransferOutcome::cancelled;
    } else if (failed) {
        outcome.kind = TransferOutcome::failed;
    } else if (!m_writing) {
        outcome.kind = TransferOutcome::otherStatus;
    } else if (!bodyWritten) {
        outcome.kind = TransferOutcome::localFailure;
        outcome.localMessage = m_localFailure;
    } else if (m_total >= 0 && m_received != m_total) {
        // The connection ended before the length the host announced: never a whole file.
        outcome.kind = TransferOutcome::failed;
        outcome.errorString = QStringLiteral("the body ended after %1 of %2 bytes").arg(m_received).arg(m_total);
        outcome.errorKind = QStringLiteral("ShortBody");
    } else if (::fdatasync(m_fd) != 0) {
        outcome.kind = TransferOutcome::localFailure;
        outcome.localMessage = diskFailureMessage(errno);
    } else {
        outcome.kind = TransferOutcome::completed;
    }
    closePart();
    outcome.received = m_received;

    if (outcome.kind == TransferOutcome::completed) {
        // The final name appears only now, in one step, so no reader ever sees half a file
        // under it; the folder is synced so that the rename outlives a power cut.
        if (::rename(QFile::encodeName(m_partPath).constData(), QFile::encodeName(m_finalPath).constData()) != 0) {
            outcome.kind = TransferOutcome::localFailure;
            outcome.localMessage = QStringLiteral(
                "فایل دانلود شده در پوشه‌ی دانلودها جا به جا نشد.");
        } else {
            QFile::remove(m_partPath + downloadresume::validatorSuffix);
            syncFolder(QFileInfo(m_finalPath).absolutePath());
        }
    }

    m_reply = nullptr;
    reply->deleteLater();
    finish(std::move(outcome));
    deleteLater();
}

void TransferJob::closePart()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

void TransferJob::finish(TransferOutcome outcome)
{
    if (m_reported)
        return;
    m_reported = true;
    m_promise.addResult(std::move(outcome));
    m_promise.finish();
}

} // namespace tavora::downloads
