/*
 * Keeps the store, the queue and the engine at work so that a kill can land in the middle of real
 * activity, and journals the steps for a later comparison. drive() starts Run::run() inside the
 * event loop. run() first queues unfinished records again, then alternates between adding a record
 * and trimming old ones, while onFinished() reports downloads as they end. Lines for added and
 * downloaded items follow the step they describe, whereas "deleting" goes ahead of its step.
 */
#include "driver.h"

#include "core/downloads/download_engine.h"
#include "core/downloads/download_manager_provider.h"
#include "core/downloads/download_store.h"
#include "generated_bytes.h"
#include "journal.h"

#include <QCoreApplication>
#include <QCoroSignal>
#include <QCoroTimer>
#include <QRandomGenerator>
#include <QTimer>

#include <cstdio>

using namespace tavora::downloads;

namespace crashloop {
namespace {

// Suspends the calling coroutine without blocking the event loop, so downloads go on during the
// wait. The timer lives in the coroutine frame and therefore outlasts the suspension.
QCoro::Task<> pause(int ms)
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(ms);
    co_await timer;
}

void say(const QString& line)
{
    std::printf("%s\n", qPrintable(line));
    // Output to a pipe is buffered, and a kill would lose the lines still in the buffer.
    std::fflush(stdout);
}

// One run: what was stored before is queued again (a kept part resumes), new records are
// added and queued, and downloaded ones beyond the keep limit are deleted.
class Run {
public:
    Run(const Paths& paths, const DriveOptions& options)
        : m_options(options)
        , m_journal(paths.journal)
        , m_storage(paths.storeFolder)
        , m_manager(paths.downloadFolder, DownloadEngine::Options{10000, 200, 5})
        , m_provider(m_storage, m_manager)
        , m_random(options.seed)
    {
        // Connected before run() queues anything, so that downloads resumed from an earlier round
        // are journaled too.
        QObject::connect(&m_provider, &DownloadManagerProvider::downloadFinished, &m_provider,
                         [this](const QString& id, const QString& path) { onFinished(id, path); });
        QObject::connect(&m_provider, &DownloadManagerProvider::errorMessage, &m_provider,
                         [](const QString& message) { say(QStringLiteral("message: ") + message); });
    }

    // Gives 0 when the adding is done, 2 without a journal and 3 without a store; drive() ends the
    // process for the last two only.
    QCoro::Task<int> run()
    {
        if (!m_journal.isOpen()) {
            say(QStringLiteral("the journal cannot be opened"));
            co_return 2;
        }
        if (!co_await m_storage.opened()) {
            say(QStringLiteral("the store cannot be opened: ") + m_storage.openError());
            co_return 3;
        }
        co_await m_provider.readVideoAtDatabase();
        co_await m_provider.checkDownloadedVideo();
        // Walks a copy, because the list can change while the coroutine is suspended in
        // addToQueue().
        for (const DownloadsModel& record : QList<DownloadsModel>(m_provider.downloads())) {
            if (!record.isDownloaded)
                co_await m_provider.addToQueue(record);
        }
        for (int i = 0; i < m_options.addsPerRound; ++i) {
            // Waits 50 to 399 ms; the bound of 400 is exclusive.
            co_await pause(m_random.bounded(50, 400));
            co_await addOne(i);
            co_await trim();
        }
        say(QStringLiteral("idle"));
        co_return 0; // the caller idles until the kill
    }

private:
    // Tries up to five sizes and adds at most one record. Round 3, index 1 and size 70000 give the
    // id "r3x1-70000"; the size must stay after the last dash, where sizeFromName() looks for it.
    QCoro::Task<> addOne(int index)
    {
        for (int attempt = 0; attempt < 5; ++attempt) {
            // Ranges from 65536 to 465535 bytes.
            const qint64 size = 65536 + m_random.bounded(400000);
            DownloadsModel record;
            const QString id = QStringLiteral("r%1x%2-%3").arg(m_options.round).arg(index).arg(size);
            record.id = id;
            record.fileName = id + QStringLiteral(".bin");
            record.title = QStringLiteral("عنوان %1").arg(id);
            record.downloadUrl = m_options.mediaBase + generatedPath(size);
            const StoreWriteResult result = co_await m_provider.addRecord(record);
            if (result.status == StoreWriteResult::alreadyStored)
                continue; // that size is stored already: pick another
            if (!result.ok()) {
                say(QStringLiteral("add failed: ") + result.error);
                co_return;
            }
            // Written after the store has accepted the record, so a kill in between leaves a
            // record without a line and not a line without a record. It also comes before
            // queueing, which puts "add" ahead of "downloaded" for the same id.
            m_journal.append({QStringLiteral("add"), id, *record.downloadUrl, *record.title});
            say(QStringLiteral("added ") + id);
            co_await m_provider.addToQueue(record);
            co_return;
        }
    }

    // Deletes the oldest downloaded records while there are more than the keep limit, so
    // the folder stays small and the store sees deletions (and, in time, a rewrite).
    QCoro::Task<> trim()
    {
        while (m_provider.downloads().size() > m_options.keepRecords) {
            // Holds a copy, since deleting the record changes the list that the iterator points
            // into.
            std::optional<DownloadsModel> victim;
            for (auto it = m_provider.downloads().crbegin(); it != m_provider.downloads().crend(); ++it) {
                // A record that still has a queue entry is passed over, even when it is marked as
                // downloaded.
                if (it->isDownloaded && !m_provider.queueEntryOf(*it).id) {
                    victim = *it;
                    break;
                }
            }
            if (!victim)
                co_return;
            m_journal.append({QStringLiteral("deleting"), victim->id.value_or(QString())});
            bool failed = false;
            // deleteDownload() gives no result here, so failure is read from errorMessage during
            // the await. The lambda refers to a local variable and must be disconnected before
            // that variable goes away.
            auto connection = QObject::connect(&m_provider, &DownloadManagerProvider::errorMessage, &m_provider,
                                               [&failed](const QString&) { failed = true; });
            co_await m_provider.deleteDownload(*victim);
            QObject::disconnect(connection);
            if (failed)
                co_return;
            m_journal.append({QStringLiteral("deleted"), victim->id.value_or(QString())});
            say(QStringLiteral("deleted ") + victim->id.value_or(QString()));
        }
    }

    void onFinished(const QString& id, const QString& path)
    {
        // An empty path means there is no finished file, so no "downloaded" line may be written.
        if (path.isEmpty()) {
            say(QStringLiteral("not downloaded ") + id);
            return;
        }
        m_journal.append({QStringLiteral("downloaded"), id, path});
        say(QStringLiteral("downloaded ") + id);
    }

    DriveOptions m_options;
    Journal m_journal;
    // Members are built in this order and destroyed in reverse; m_provider is built from m_storage
    // and m_manager and must stay below them.
    VideoStorageApiProvider m_storage;
    DownloadEngine m_manager;
    DownloadManagerProvider m_provider;
    QRandomGenerator m_random;
};

} // namespace

int drive(const Paths& paths, const DriveOptions& options)
{
    Run run(paths, options);
    int failure = 0;
    // Work starts once exec() is running: run() can fail without suspending, and exit() has no
    // effect before the loop has started.
    QTimer::singleShot(0, [&] {
        // The lambda takes parameters instead of captures because the coroutine outlives the
        // lambda object. The references stay valid, as both locals live until exec() returns.
        [](Run& r, int& out) -> QCoro::Task<> {
            out = co_await r.run();
            if (out != 0)
                QCoreApplication::exit(out);
        }(run, failure);
    });
    return QCoreApplication::exec();
}

} // namespace crashloop
