#include "core/storage/app_data.h"

#include <QCoroSignal>
#include <QDebug>

#include <qt6keychain/keychain.h>

#include <memory>
#include <optional>

namespace {

const QString kService = QStringLiteral("tavora");
const QString kKey = QStringLiteral("access_token");

struct TokenState {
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
    if (state().storeUnavailable)
        return;
    state().storeUnavailable = true;
    const QString line = QLatin1String("The Secret Service is not available (") + job.errorString()
        + QLatin1String("): the sign-in is kept in memory for this run only.");
    qWarning().noquote() << line;
}

struct JobDeleter {
    void operator()(QKeychain::Job* job) const { job->deleteLater(); }
};

} // namespace

QCoro::Task<QString> AppData::getAccessToken()
{
    if (state().known)
        co_return *state().known;
    if (state().storeUnavailable)
        co_return QString();

    std::unique_ptr<QKeychain::ReadPasswordJob, JobDeleter> job(new QKeychain::ReadPasswordJob(kService));
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(kKey);
    auto finished = qCoro(job.get(), &QKeychain::Job::finished); // listening before the start
    job->start();
    co_await std::move(finished);

    if (state().known) // a save finished meanwhile: it is the newer value
        co_return *state().known;
    switch (job->error()) {
    case QKeychain::NoError:
        state().known = job->textData();
        break;
    case QKeychain::EntryNotFound:
        state().known = QString();
        break;
    default:
        markStoreUnavailable(*job);
        co_return QString();
    }
    co_return *state().known;
}

QCoro::Task<> AppData::saveAccessToken(QString token)
{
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

void AppData::resetForTests()
{
    state() = TokenState{};
}
