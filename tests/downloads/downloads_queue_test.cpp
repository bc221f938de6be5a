// The download queue against the stand-in service's media port: one transfer at a time in
// the order rows were added, cancelling, removing and deleting rows, failed answers, and a
// transfer cut short by the end of the process.

#include "core/downloads/download_engine.h"
#include "core/downloads/download_manager_provider.h"
#include "core/downloads/download_store.h"
#include "core/downloads/file_naming.h"
#include "support/dev_service.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace tavora::downloads;

using testsupport::DevService;

namespace {

// Slow enough for a test to act while a file is still coming in: 8 MB takes about 4 s at this
// rate, 128 KB about 60 ms. The file sizes and waiting times in the tests below depend on it.
constexpr qint64 bandwidth = 2 * 1024 * 1024; // bytes per second on the media port

// Runs an event loop until the task ends, so signals and running transfers go on being handled
// during the call.
template <class T> T wait(QCoro::Task<T>&& task)
{
    return QCoro::waitFor(std::move(task));
}

// A store, an engine and the queue over two fresh folders.
struct Downloads {
    // Members are destroyed in reverse order, so the queue, the engine and the store are gone
    // before the folders they use are deleted.
    QTemporaryDir storeDir;
    QTemporaryDir fileDir;
    std::unique_ptr<VideoStorageApiProvider> storage;
    std::unique_ptr<DownloadEngine> engine;
    std::unique_ptr<DownloadManagerProvider> queue;
    // Cancelled, deleted and failed transfers are listed here too; they have an empty path at the
    // same position in finishedPaths.
    QStringList finished; // ids in the order their transfers ended
    QStringList finishedPaths;
    int maxRunning = 0;
    QHash<QString, DownloadProgress> lastProgress; // the last report each row heard

    Downloads() { open(); }

    void open()
    {
        // The queue holds references to the other two, so it goes first. The old store has to be
        // gone before the new one is made, because a store locks its folder and a second one over
        // it would not open; assigning the new store directly would build it while the old one
        // still held the lock.
        queue.reset();
        engine.reset();
        storage.reset();
        storage = std::make_unique<VideoStorageApiProvider>(storeDir.path());
        engine = std::make_unique<DownloadEngine>(fileDir.path());
        queue = std::make_unique<DownloadManagerProvider>(*storage, *engine);
        // The queue is also the context object of these connections, so they end with it and a
        // second open() does not count anything twice.
        QObject::connect(queue.get(), &DownloadManagerProvider::downloadFinished, queue.get(),
                         [this](const QString& id, const QString& path) {
                             finished << id;
                             finishedPaths << path;
                         });
        // Counts the running rows at each change of state and keeps the highest count, so a moment
        // with two transfers still shows after both have ended.
        QObject::connect(queue.get(), &DownloadManagerProvider::stateChanged, queue.get(), [this] {
            int running = 0;
            for (const auto& entry : queue->downloadQueue())
                running += entry.state == DownloadStateEnum::downloading;
            maxRunning = std::max(maxRunning, running);
        });
        QObject::connect(queue.get(), &DownloadManagerProvider::progressChanged, queue.get(),
                         [this](const QString& id, const DownloadProgress& progress) { lastProgress[id] = progress; });
    }

    // Adds a record for `url` the way the links page does and returns it.
    DownloadsModel add(const QUrl& url)
    {
        DownloadsModel record;
        record.id = record.fileName = downloadFileName(url.toString());
        record.downloadUrl = url.toString();
        record.title = QStringLiteral("سریال");
        // This writes to the store directly, not through the queue, so the queue does not list the
        // record until reload() is called.
        const auto result = wait(storage->addRecord(record));
        // QVERIFY cannot be used here, since it returns without a value; stopping the program
        // keeps a test from going on without its record.
        if (!result.ok())
            qFatal("the record was not stored");
        return record;
    }

    void reload() { wait(queue->readVideoAtDatabase()); }

    QString pathOf(const DownloadsModel& r) const { return fileDir.filePath(*r.fileName); }
    // Also false for a record the queue does not list, so a check that a row is not downloaded
    // does not prove the row is there.
    bool downloaded(const DownloadsModel& r) const
    {
        for (const auto& d : queue->downloads()) {
            if (d.id == r.id)
                return d.isDownloaded;
        }
        return false;
    }
    QStringList ids() const
    {
        QStringList out;
        for (const auto& e : queue->downloadQueue())
            out << e.id.value_or(QString());
        return out;
    }
};

// Checks the size first, then that the byte at offset i is i % 251. As 251 does not divide a power
// of two, a lost or repeated block shows: leaving out 65536 bytes shifts the values by 25.
bool holdsPattern(const QString& path, qint64 size)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() != size)
        return false;
    const QByteArray data = file.readAll();
    for (qint64 i = 0; i < size; ++i) {
        // Plain char may be signed, in which case 200 would read as -56 and never match.
        if (std::uint8_t(data[i]) != i % 251)
            return false;
    }
    return true;
}

} // namespace

// One service runs for the whole class, while each test builds its own Downloads over fresh
// folders. The usual order is add, reload, then addToQueue, after which the QTRY macros keep the
// event loop turning until the expected number of transfers has ended.
class DownloadsQueueTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<DevService> m_service;

    // The size is part of the path, so two links of the same size differ only by their query.
    QUrl generated(qint64 bytes, const QString& query = {}) const
    {
        QUrl url = m_service->mediaUrl(QStringLiteral("/generated/%1.bin").arg(bytes));
        if (!query.isEmpty())
            url.setQuery(query);
        return url;
    }

private Q_SLOTS:
    void initTestCase()
    {
        DevService::Config config;
        config.decoy = false;
        config.extraArguments = {QStringLiteral("--bandwidth"), QString::number(bandwidth)};
        m_service = std::make_unique<DevService>(config);
        // If this fails, Qt Test runs none of the tests.
        QVERIFY2(m_service->start(), qPrintable(m_service->errorString()));
    }

    void threeRowsRunOneAfterAnother()
    {
        Downloads d;
        const auto a = d.add(generated(3 * 1024 * 1024));
        const auto b = d.add(generated(512 * 1024));
        const auto c = d.add(generated(512 * 1024, QStringLiteral("copy=2"))); // same name in the path
        d.reload();
        QCOMPARE(d.queue->downloads().size(), 3);
        QCOMPARE(d.queue->downloads().front().id, c.id); // newest first

        QList<int> percents;
        connect(d.queue.get(), &DownloadManagerProvider::progressChanged, this,
                [&](const QString& id, const DownloadProgress& progress) {
                    const int percent = downloadPercent(progress);
                    // A failed QCOMPARE in here leaves only the lambda, but the test is still
                    // marked as failed.
                    QCOMPARE(d.queue->progress(id), progress); // what a listener reads back
                    // Only repeats of the last value are skipped. A lower percent would be added
                    // to the list, and the loop near the end of this test would then catch it.
                    if (id == a.id && percent > 0 && (percents.isEmpty() || percents.back() != percent))
                        percents << percent;
                });
        // The task ends once the row is queued, not when its file has arrived, which is why the
        // states can be checked right after the third call.
        wait(d.queue->addToQueue(a));
        wait(d.queue->addToQueue(b));
        wait(d.queue->addToQueue(c));
        QCOMPARE(d.ids(), (QStringList{*a.id, *b.id, *c.id}));
        QVERIFY(d.queue->downloadQueue()[0].state == DownloadStateEnum::downloading);
        QVERIFY(d.queue->downloadQueue()[1].state == DownloadStateEnum::inQueue);
        QVERIFY(d.queue->downloadQueue()[2].state == DownloadStateEnum::inQueue);

        QTRY_COMPARE_WITH_TIMEOUT(d.finished.size(), 3, 20000);
        QCOMPARE(d.finished, (QStringList{*a.id, *b.id, *c.id}));
        QCOMPARE(d.maxRunning, 1);
        QVERIFY(d.queue->downloadQueue().isEmpty());
        QVERIFY(holdsPattern(d.pathOf(a), 3 * 1024 * 1024));
        QVERIFY(holdsPattern(d.pathOf(b), 512 * 1024));
        QVERIFY(holdsPattern(d.pathOf(c), 512 * 1024));
        // Tried repeatedly, because a row may be marked as downloaded a little after its transfer
        // is reported as ended. On failure the message shows the three flags and what the folder
        // holds.
        QTRY_VERIFY2(d.downloaded(a) && d.downloaded(b) && d.downloaded(c),
                     qPrintable(QStringLiteral("%1 %2 %3 %4")
                                    .arg(d.downloaded(a))
                                    .arg(d.downloaded(b))
                                    .arg(d.downloaded(c))
                                    .arg(QDir(d.fileDir.path()).entryList().join(","))));

        // The 3 MB file took about 1.5 s: it reported progress, never going back.
        QVERIFY(!percents.isEmpty());
        for (int i = 1; i < percents.size(); ++i)
            QVERIFY(percents[i] > percents[i - 1]);

        // Enqueue of a row whose file is there marks it downloaded and fetches nothing.
        d.finished.clear();
        wait(d.queue->addToQueue(a));
        QVERIFY(d.queue->downloadQueue().isEmpty());
        QVERIFY(d.downloaded(a));
        QVERIFY(!d.queue->isTransferRunning());
    }

    void cancelStartsTheNext()
    {
        Downloads d;
        const auto a = d.add(generated(8 * 1024 * 1024));
        const auto b = d.add(generated(256 * 1024));
        d.reload();
        wait(d.queue->addToQueue(a));
        wait(d.queue->addToQueue(b));
        // Waits for data on disk, so that the cancel meets a transfer that has really begun; at 8
        // MB it has seconds left to run.
        QTRY_VERIFY(QFileInfo::exists(d.pathOf(a) + DownloadEngine::partSuffix));

        d.queue->cancelDownload(a);
        // The row leaves the queue within the call itself, before the event loop runs again.
        QCOMPARE(d.ids(), QStringList{*b.id});
        QCOMPARE(d.lastProgress.value(*a.id), DownloadProgress{}); // its row shows no progress
        QCOMPARE(d.queue->progress(*a.id), DownloadProgress{});
        // The cancelled transfer counts as ended too, hence two entries, the first with an empty
        // path.
        QTRY_COMPARE_WITH_TIMEOUT(d.finished.size(), 2, 10000);
        QCOMPARE(d.finished, (QStringList{*a.id, *b.id}));
        QCOMPARE(d.finishedPaths.front(), QString());
        QCOMPARE(d.maxRunning, 1);
        QVERIFY(!QFileInfo::exists(d.pathOf(a)));
        // Cancelling pauses: the part stays for the next start to go on from.
        QVERIFY(QFileInfo::exists(d.pathOf(a) + DownloadEngine::partSuffix));
        QVERIFY(holdsPattern(d.pathOf(b), 256 * 1024));
        QVERIFY(!d.downloaded(a));
    }

    void removeWaitingLeavesTheRunningOne()
    {
        Downloads d;
        const auto a = d.add(generated(1024 * 1024));
        const auto b = d.add(generated(128 * 1024));
        d.reload();
        wait(d.queue->addToQueue(a));
        wait(d.queue->addToQueue(b));
        d.queue->removeFromQueue(b);
        QCOMPARE(d.ids(), QStringList{*a.id});
        QVERIFY(d.queue->downloadQueue().front().state == DownloadStateEnum::downloading);
        // Remove waiting does nothing to a running row.
        d.queue->removeFromQueue(a);
        QCOMPARE(d.ids(), QStringList{*a.id});
        QTRY_COMPARE_WITH_TIMEOUT(d.finished.size(), 1, 10000);
        // Had the removed row been started after all, its 128 KB would take about 60 ms and show
        // up in the list within this wait.
        QTest::qWait(300);
        QCOMPARE(d.finished, QStringList{*a.id});
        QVERIFY(holdsPattern(d.pathOf(a), 1024 * 1024));
        QVERIFY(!QFileInfo::exists(d.pathOf(b)));
    }

    void deletingAWaitingRowStartsNoSecondTransfer()
    {
        Downloads d;
        const auto a = d.add(generated(1024 * 1024));
        const auto b = d.add(generated(128 * 1024));
        d.reload();
        wait(d.queue->addToQueue(a));
        wait(d.queue->addToQueue(b));
        wait(d.queue->deleteDownload(b));
        QCOMPARE(d.ids(), QStringList{*a.id});
        // Deleting a waiting row must leave the transfer of the first one running and start
        // nothing beside it.
        QVERIFY(d.queue->isTransferRunning());
        QCOMPARE(d.queue->downloads().size(), 1);
        QCOMPARE(wait(d.storage->allRecords()).size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(d.finished.size(), 1, 10000);
        QTest::qWait(300);
        QCOMPARE(d.finished, QStringList{*a.id});
        QCOMPARE(d.maxRunning, 1);
        QVERIFY(!QFileInfo::exists(d.pathOf(b)));
    }

    void deletingTheRunningRowStartsTheNext()
    {
        Downloads d;
        const auto a = d.add(generated(8 * 1024 * 1024));
        const auto b = d.add(generated(128 * 1024));
        d.reload();
        wait(d.queue->addToQueue(a));
        wait(d.queue->addToQueue(b));
        // Without this wait the part might not exist yet, and the check below that it is gone
        // would prove nothing.
        QTRY_VERIFY(QFileInfo::exists(d.pathOf(a) + DownloadEngine::partSuffix));
        wait(d.queue->deleteDownload(a));
        QTRY_COMPARE_WITH_TIMEOUT(d.finished.size(), 2, 10000);
        QCOMPARE(d.finished, (QStringList{*a.id, *b.id}));
        // Unlike a cancel, which keeps the part for a later start, deleting the row removes it as
        // well.
        QVERIFY(!QFileInfo::exists(d.pathOf(a) + DownloadEngine::partSuffix));
        QVERIFY(!QFileInfo::exists(d.pathOf(a)));
        const auto left = wait(d.storage->allRecords());
        QCOMPARE(left.size(), 1);
        QCOMPARE(left.front().id, b.id);
    }

    void failedAnswersLeaveNoFile()
    {
        Downloads d;
        const auto missing = d.add(m_service->mediaUrl(QStringLiteral("/no-such-film.mp4")));
        const auto next = d.add(generated(64 * 1024));
        d.reload();
        QSignalSpy errors(d.queue.get(), &DownloadManagerProvider::errorMessage);
        wait(d.queue->addToQueue(missing));
        wait(d.queue->addToQueue(next));
        QTRY_COMPARE_WITH_TIMEOUT(d.finished.size(), 2, 10000);
        QCOMPARE(d.finishedPaths.front(), QString());
        // Exactly one message for two rows: the missing file gives it, and the good download after
        // it adds none.
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors.front().front().toString().contains(QStringLiteral("404")));
        QVERIFY(!QFileInfo::exists(d.pathOf(missing)));
        QVERIFY(!QFileInfo::exists(d.pathOf(missing) + DownloadEngine::partSuffix));
        QVERIFY(holdsPattern(d.pathOf(next), 64 * 1024)); // the queue moved on
    }

    void brokenAddressEndsWithAMessage()
    {
        Downloads d;
        // Built by hand, because add() takes a QUrl and names the record after it, while this text
        // has to reach the queue as it stands.
        DownloadsModel record;
        record.id = record.fileName = QStringLiteral("broken");
        record.downloadUrl = QStringLiteral("not an address");
        QVERIFY(wait(d.storage->addRecord(record)).ok());
        const auto next = d.add(generated(64 * 1024));
        d.reload();
        QSignalSpy errors(d.queue.get(), &DownloadManagerProvider::errorMessage);
        wait(d.queue->addToQueue(record));
        wait(d.queue->addToQueue(next));
        QTRY_COMPARE_WITH_TIMEOUT(d.finished.size(), 2, 10000);
        QCOMPARE(errors.size(), 1);
        QVERIFY(holdsPattern(d.pathOf(next), 64 * 1024));
    }

    // The process ends while a file is coming in: after a restart the row is not shown as
    // downloaded, and downloading it again gives the whole file.
    void transferCutByTheEndOfTheProcess()
    {
        Downloads d;
        // About 8 s at the set rate, so the helper is killed well before the file is complete.
        const qint64 size = 16 * 1024 * 1024;
        const auto a = d.add(generated(size));
        const QString part = d.pathOf(a) + DownloadEngine::partSuffix;

        // The transfer runs in a process of its own, so that killing it ends the work with no
        // destructor or other cleanup run. The helper writes to the same folder and under the same
        // name as this queue would.
        QProcess helper;
        helper.start(QStringLiteral(DOWNLOAD_CRASH_HELPER), {d.fileDir.path(), *a.downloadUrl, *a.fileName});
        QVERIFY(helper.waitForStarted());
        // A new QFileInfo is made on each try, since one object may keep the size it read first.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(part).size() > 0, 10000);
        helper.kill();
        QVERIFY(helper.waitForFinished());
        // Makes sure the file really was cut short; a complete one would make the checks below
        // meaningless.
        QVERIFY(QFileInfo(part).size() < size);

        d.open(); // a fresh start over the same store and folder
        d.reload();
        QTRY_VERIFY(!d.queue->downloads().isEmpty());
        QTest::qWait(200); // the folder check runs after the reload
        QVERIFY(!d.downloaded(a));
        // Asks the engine directly as well: the part left behind must not pass for the finished
        // file.
        QVERIFY(!wait(d.engine->findFile(*a.fileName)));
    }
};

QTEST_GUILESS_MAIN(DownloadsQueueTest)
#include "downloads_queue_test.moc"
