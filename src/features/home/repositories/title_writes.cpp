#include "features/home/repositories/title_writes.h"

#include "config/di/locator.h"
#include "features/home/repositories/main_repository.h"

#include <QCoroTask>
#include <QDebug>

#include <exception>

namespace {

// Runs one write to its end; nothing reaches the event loop.
QCoro::Task<> runWrite(QCoro::Task<bool> write, const char* what)
{
    try {
        co_await write;
    } catch (const std::exception& e) {
        qWarning().noquote() << what << "failed:" << e.what();
    } catch (...) {
        qWarning().noquote() << what << "failed";
    }
}

MainRepository* repository()
{
    if (!locator().isRegistered<MainRepository>())
        return nullptr;
    return &locator().get<MainRepository>();
}

} // namespace

void sendReportInBackground(qint64 postId, QString message)
{
    if (MainRepository* repo = repository())
        runWrite(repo->sendReport(postId, message), "report");
}

void seeSeriesInBackground(qint64 productId, qint64 seasonId, std::optional<qint64> partId,
                           QString type)
{
    if (MainRepository* repo = repository())
        runWrite(repo->seeSeries(productId, seasonId, partId, type), "seen mark");
}

void sendVisitInBackground(qint64 postId)
{
    if (MainRepository* repo = repository())
        runWrite(repo->sendVisit(postId), "visit");
}

void addWatchListInBackground(qint64 postId, bool add)
{
    if (MainRepository* repo = repository())
        runWrite(repo->addWatchList(postId, add), "watch list");
}
