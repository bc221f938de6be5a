/*
 * Keeps one token in a process-wide record backed by QtKeychain jobs that are awaited as
 * coroutines. Reading and saving both go through that record: a known value is returned without a
 * keychain job, and a failed job switches later calls to memory alone. The record has no lock, so
 * calls belong on one thread.
 */
#include "core/storage/app_data.h"

#include <QCoroSignal>
#include <QDebug>
#include <qt6keychain/keychain.h>

#include <memory>
#include <optional>

namespace tavora::storage {

namespace {

const QString kService = QStringLiteral("tavora");
const QString kKey = QStringLiteral("access_token");

struct TokenState {
    // Unset means not read yet; an empty string means the answer is known and there is no token.
    std::optional<QString> known;  // the token as last read or written in this run
    bool storeUnavailable = false; // the Secret Service did not answer: memory only
};

TokenState& state()
{
    static TokenState value;
    return value;
}

void markStoreUnavailable(const QKeychain::Job& job)
{
    // Several jobs may fail in one run; the flag lets just the first one print the warning.
    if (state().storeUnavailable)
        return;
    state().storeUnavailable = true;
    const QString line = QLatin1String("The Secret Service is not available (") + job.errorString() +
                         QLatin1String("): the sign-in is kept in memory for this run only.");
    qWarning().noquote() << line;
}

struct JobDeleter {
    // The coroutine can resume from inside the job's own finished signal, so deletion waits for
    // the event loop.
    void operator()(QKeychain::Job* job) const { job->deleteLater(); }
};

} // namespace

// QCoro 0.8 moves from an lvalue given to co_return: the stored token is copied first.
QCoro::Task<QString> AppData::getAccessToken()
{
    if (state().known) {
        QString known = *state().known;
        co_return known;
    }
    if (state().storeUnavailable)
        co_return QString();

    std::unique_ptr<QKeychain::ReadPasswordJob, JobDeleter> job(new QKeychain::ReadPasswordJob(kService));
    // The unique_ptr owns the job, whose error and text are still read after it has finished.
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(kKey);
    auto finished = qCoro(job.get(), &QKeychain::Job::finished); // listening before the start
    job->start();
    co_await std::move(finished);

    if (state().known) { // a save finished meanwhile: it is the newer value
        QString known = *state().known;
        co_return known;
    }
    switch (job->error()) {
    case QKeychain::NoError:
        state().known = job->textData();
        break;
    case QKeychain::EntryNotFound:
        // Remembering the absence as an empty string spares later calls another lookup.
        state().known = QString();
        break;
    default:
        markStoreUnavailable(*job);
        co_return QString();
    }
    QString known = *state().known;
    co_return known;
}

QCoro::Task<> AppData::saveAccessToken(QString token)
{
    // Set before the wait, so a read already under way finds this value when it resumes, and a
    // failed write still leaves the token usable.
    state().known = token;
    if (state().storeUnavailable)
        co_return;

    std::unique_ptr<QKeychain::WritePasswordJob, JobDeleter> job(new QKeychain::WritePasswordJob(kService));
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(kKey);
    job->setTextData(token);
    auto finished = qCoro(job.get(), &QKeychain::Job::finished);
    job->start();
    co_await std::move(finished);
    if (job->error() != QKeychain::NoError)
        markStoreUnavailable(*job);
}

bool AppData::storeUnavailable()
{
    return state().storeUnavailable;
}

void AppData::resetForTests()
{
    state() = TokenState{};
}

} // namespace tavora::storage
