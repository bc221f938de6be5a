/*
 * Streams one HTTP answer into a part file and reports how it ended through a promise. start sends
 * the request, readyRead moves bytes through a fixed buffer to disk, and finished picks the
 * outcome, renames or removes the part file and schedules deletion of the job. Once a request is
 * running, a cancel or a disk error only sets its state and aborts the reply, so both end in the
 * same finished handler. The promise gets its result once, whichever path comes first.
 */
#include "core/utils/download_transfer.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A full disk or an exhausted quota gets the "not enough space" text; any other code, such as EIO,
// gets the general write failure.
QString diskFailureMessage(int err)
{
    if (err == ENOSPC || err == EDQUOT)
        return QStringLiteral("فضای دیسک برای ذخیره‌ی این فایل کافی نیست؛ دانلود متوقف شد.");
    return QStringLiteral("فایل دانلود در پوشه‌ی دانلودها نوشته نشد؛ دانلود متوقف شد.");
}

}  // namespace

TransferJob::TransferJob(QUrl url, QString partPath, QString finalPath, QPromise<TransferOutcome> promise,
                         qint64 startMs)
    : m_url(std::move(url)),
      m_partPath(std::move(partPath)),
      m_finalPath(std::move(finalPath)),
      m_promise(std::move(promise)),
      m_tracker(startMs)
{
    m_promise.start();
}

TransferJob::~TransferJob()
{
    if (m_reply) {
        // Disconnecting comes first because abort emits finished, which would otherwise run
        // onFinished on an object being destroyed.
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
    // A job destroyed before its end still settles the promise, so whoever waits on the future
    // gets a cancelled outcome.
    if (!m_reported) {
        discardPartFile();
        TransferOutcome outcome;
        outcome.kind = TransferOutcome::cancelled;
        finish(std::move(outcome));
    }
}

void TransferJob::start(QNetworkAccessManager* network)
{
    if (m_cancelled) {  // cancelled before it could start
        TransferOutcome outcome;
        outcome.kind = TransferOutcome::cancelled;
        outcome.errorString = QStringLiteral("cancelled before the request was sent");
        outcome.errorKind = QStringLiteral("OperationCanceledError");
        // No reply exists here, so onFinished will never run; this branch must settle the promise
        // and delete the job itself.
        finish(std::move(outcome));
        deleteLater();
        return;
    }
    QNetworkRequest request(m_url);
    // A plain request: none of the service's headers, token or certificate.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    m_reply = network->get(request);
    m_reply->setReadBufferSize(readBufferSize);
    connect(m_reply, &QNetworkReply::readyRead, this, &TransferJob::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &TransferJob::onFinished);
}

void TransferJob::cancel()
{
    if (m_reported)
        return;
    m_cancelled = true;
    if (m_reply)
        m_reply->abort();
}

bool TransferJob::openPartFile()
{
    if (!QDir().mkpath(QFileInfo(m_partPath).absolutePath())) {
        failLocally(QStringLiteral("پوشه‌ی دانلودها ساخته نشد؛ دانلود متوقف شد."));
        return false;
    }
    // O_TRUNC drops whatever an earlier attempt left under the part name, since a transfer starts
    // from byte zero.
    m_fd = ::open(QFile::encodeName(m_partPath).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (m_fd < 0) {
        failLocally(QStringLiteral("فایل دانلود در پوشه‌ی دانلودها ساخته نشد؛ دانلود متوقف شد."));
        return false;
    }
    m_buffer.resize(writeBufferSize);
    // Set only after the open succeeded, so discardPartFile never unlinks a file this job did not
    // open.
    m_writing = true;
    return true;
}

// Writes out the first m_used bytes, looping because write may take only part of them. On failure
// the job is already failed through failLocally and the caller must stop.
bool TransferJob::flushBuffer()
{
    const char* data = m_buffer.constData();
    qsizetype left = m_used;
    while (left > 0) {
        const ssize_t written = ::write(m_fd, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // A return of zero sets no errno, so it is reported as a full disk.
            failLocally(diskFailureMessage(written < 0 ? errno : ENOSPC));
            return false;
        }
        data += written;
        left -= written;
    }
    m_used = 0;
    return true;
}

void TransferJob::onReadyRead()
{
    if (!m_reply || !m_localFailure.isEmpty())
        return;
    if (!m_statusChecked) {
        m_statusChecked = true;
        const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // A decompressed body's size is not the header's length.
        const QByteArray encoding = m_reply->rawHeader("Content-Encoding").trimmed().toLower();
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        // With gzip encoding or no length header, m_total keeps its initial -1.
        if ((encoding.isEmpty() || encoding == "identity") && length.isValid())
            m_total = length.toLongLong();
        // Only a 200 answer is written to disk; any other body is kept short for the log.
        if (status == 200 && !openPartFile())
            return;
    }
    if (!m_writing) {
        const QByteArray chunk = m_reply->readAll();
        // Keeps only the start of the body: with 4000 bytes held and a chunk of 500, 96 are added
        // to reach 4096. The rest is still read, so the reply's buffer keeps draining.
        m_errorBody.append(chunk.first(std::min(chunk.size(), errorBodyLimit - m_errorBody.size())));
        return;
    }
    bool got = false;
    for (;;) {
        // Flushing comes before the read: with a full buffer the read would ask for zero bytes and
        // end the loop with data still waiting.
        if (m_used == m_buffer.size() && !flushBuffer())
            return;
        const qint64 n = m_reply->read(m_buffer.data() + m_used, m_buffer.size() - m_used);
        if (n <= 0)
            break;
        m_used += n;
        m_received += n;
        got = true;
    }
    // One report at most per pass, however many reads it took; m_received also counts bytes still
    // waiting in the buffer.
    if (got) {
        if (auto report = m_tracker.onChunk(m_received, m_total, QDateTime::currentMSecsSinceEpoch()))
            Q_EMIT progressed(*report);
    }
}

void TransferJob::failLocally(const QString& message)
{
    if (!m_localFailure.isEmpty())
        return;
    // Stored before the abort, because onFinished can run inside that call and reads it. The first
    // failure wins; later ones are ignored.
    m_localFailure = message;
    if (m_reply)
        m_reply->abort();  // finishes through onFinished
}

void TransferJob::onFinished()
{
    if (m_reported || !m_reply)
        return;
    QNetworkReply* reply = m_reply;
    const QNetworkReply::NetworkError error = reply->error();
    if (m_localFailure.isEmpty() && error == QNetworkReply::NoError)
        onReadyRead();  // anything still buffered

    TransferOutcome outcome;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!m_cancelled && status.isValid()) {
        outcome.hasResponse = true;
        outcome.status = status.toInt();
        outcome.statusMessage = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        outcome.finalUrl = reply->url().toString();
        outcome.body = m_errorBody;
    }
    outcome.errorString = reply->errorString();
    outcome.errorKind = QString::fromLatin1(QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(error));

    // The order matters: an abort leaves an error on the reply too, so a full disk or a cancel
    // would be reported as a plain connection failure if the error were tested first.
    if (!m_localFailure.isEmpty()) {
        outcome.kind = TransferOutcome::localFailure;
        outcome.localMessage = m_localFailure;
    } else if (m_cancelled) {
        outcome.kind = TransferOutcome::cancelled;
    } else if (error != QNetworkReply::NoError) {
        outcome.kind = TransferOutcome::failed;
    } else if (outcome.status == 200) {
        outcome.kind = TransferOutcome::completed;
        if (!m_writing && !openPartFile()) {  // an empty 200 body still makes a file
            outcome.kind = TransferOutcome::localFailure;
            outcome.localMessage = m_localFailure;
        } else if (!flushBuffer() || ::fdatasync(m_fd) != 0) {
            outcome.kind = TransferOutcome::localFailure;
            // flushBuffer leaves its own message; an empty one means fdatasync failed and errno
            // still tells why. Both run before the rename, so the data is pushed to disk before
            // the final name exists.
            outcome.localMessage = m_localFailure.isEmpty() ? diskFailureMessage(errno) : m_localFailure;
        }
    } else {
        outcome.kind = TransferOutcome::otherStatus;
    }

    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (outcome.kind == TransferOutcome::completed) {
        // The final name appears only now, in one step, so no reader ever sees half a file
        // under it.
        if (::rename(QFile::encodeName(m_partPath).constData(), QFile::encodeName(m_finalPath).constData()) != 0) {
            outcome.kind = TransferOutcome::localFailure;
            outcome.localMessage = QStringLiteral("فایل دانلود شده در پوشه‌ی دانلودها جا به جا نشد.");
        }
    }
    if (outcome.kind != TransferOutcome::completed)
        discardPartFile();

    // Cleared so that the destructor does not abort a reply that is already finished.
    m_reply = nullptr;
    reply->deleteLater();
    finish(std::move(outcome));
    deleteLater();
}

void TransferJob::discardPartFile()
{
    // onFinished has usually closed the descriptor already; the -1 mark prevents a second close.
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (m_writing)
        ::unlink(QFile::encodeName(m_partPath).constData());
}

void TransferJob::finish(TransferOutcome outcome)
{
    // The destructor also calls this, so a second outcome is dropped here.
    if (m_reported)
        return;
    m_reported = true;
    m_promise.addResult(std::move(outcome));
    m_promise.finish();
}
