/*
 * Starts writes about a title and returns at once, leaving each task to runInBackground(). All
 * four functions look up the repository at the time of the call, so they may be called before it
 * is registered; the write is then dropped without a message.
 */
#include "features/home/repositories/title_writes.h"

#include "config/di/locator.h"
#include "core/network/repository_call.h"
#include "features/home/repositories/main_repository.h"

using namespace tavora::di;
using namespace tavora::net;

namespace tavora::home {

// Each write runs to its end under FailurePolicy::Background: nothing reaches the event loop.

namespace {

// Asks isRegistered() before get() and gives null when there is no repository, which each caller
// tests.
MainRepository* repository()
{
    if (!locator().isRegistered<MainRepository>())
        return nullptr;
    return &locator().get<MainRepository>();
}

} // namespace

void sendReportInBackground(qint64 postId, QString message)
{
    // The short text names the write for runInBackground().
    if (MainRepository* repo = repository())
        runInBackground(repo->sendReport(postId, message), "report");
}

void seeSeriesInBackground(qint64 productId, qint64 seasonId, std::optional<qint64> partId, QString type)
{
    if (MainRepository* repo = repository())
        runInBackground(repo->seeSeries(productId, seasonId, partId, type), "seen mark");
}

void sendVisitInBackground(qint64 postId)
{
    if (MainRepository* repo = repository())
        runInBackground(repo->sendVisit(postId), "visit");
}

void addWatchListInBackground(qint64 postId, bool add)
{
    if (MainRepository* repo = repository())
        runInBackground(repo->addWatchList(postId, add), "watch list");
}

} // namespace tavora::home
