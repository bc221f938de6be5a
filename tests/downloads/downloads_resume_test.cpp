// Cut, paused, killed and stalled transfers against the stand-in's media port: a transfer
// goes on from its part with Range and If-Range and fetches only the missing bytes, starts
// again from zero when the part cannot be continued, and a stalled or cut transfer fails
// with a message while the queue moves on.

#include "core/downloads/download_engine.h"
#include "core/downloads/download_manager_provider.h"
#include "core/downloads/download_resume.h"
#include "core/downloads/download_store.h"
#include "core/downloads/file_naming.h"
#include "media_control.h"
#include "support/dev_service.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace tavora::downloads;

using namespace testsupport;

namespace {

constexpr qint64 bandwidth = 4 * 1024 * 1024; // bytes per second on the media port

template <class T> T wait(QCoro::Task<T>&& task)
{
    return QCoro::waitFor(std::move(task));
}

DownloadEngine::Options quick(int maxTries = 5)
{
    DownloadEngine::Options options;
    options.stallTimeoutMs = 1500;
    options.retryWaitMs = 20;
    options.maxTries = maxTries;
    return options;
}

// A store, an engine and the queue over two folders that outlive a restart of the three.
struct Downloads {
    QTemporaryDir storeDir;
    QTemporaryDir fileDir;
    std::unique_ptr<VideoStorageApiProvider> storage;
    std::unique_ptr<DownloadEngine> engine;
    std::unique_ptr<DownloadManagerProvider> queue;
    QStringList finished;
    QStringList errors;
    QList<int> percents; // every percent the running row showed, in order

    explicit Downloads(DownloadEngine::Options options) { open(options); }

    void open(DownloadEngine::Options options)
    {
        queue.reset();
        engine.reset();
        storage.reset();
        storage = std::make_unique<VideoStorageApiProvider>(storeDir.path());
        engine = std::make_unique<DownloadEngine>(fileDir.path(), options);
        queue = std::make_unique<DownloadManagerProvider>(*storage, *engine);
        QObject::connect(queue.get(), &DownloadManagerProvider::downloadFinished, queue.get(),
                         [this](const QString& id, const QString&) { finished << id; });
        QObject::connect(queue.get(), &DownloadManagerProvider::errorMessage, queue.get(),
                         [this](const QString& message) { errors << message; });
        QObject::connect(queue.get(), &DownloadManagerProvider::progressChanged, queue.get(),
                         [this](const QString&, const DownloadProgress& progress) {
                             const int percent = downloadPercent(progress);
                             if (percents.isEmpty() || percents.back() != percent)
                                 percents << percent;
                         });
    }

    DownloadsModel add(const QUrl& url)
    {
        DownloadsModel record;
        record.id = record.fileName = downloadFileName(url.toString());
        record.downloadUrl = url.toString();
        if (!wait(storage->addRecord(record)).ok())
            qFatal("the record was not stored");
        wait(queue->readVideoAtDatabase());
        return record;
    }

    QString pathOf(const DownloadsModel& r) const { return fileDir.filePath(*r.fileName); }
    QString partOf(const DownloadsModel& r) const { return pathOf(r) + DownloadEngine::partSuffix; }
    bool downloaded(const DownloadsModel& r) const
    {
        for (const auto& d : queue->downloads()) {
            if (d.id == r.id)
                return d.isDownloaded;
        }
        return false;
    }
};

bool holdsPattern(const QString& path, qint64 size)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() != size) {
        qWarning() << path << "holds" << file.size() << "bytes, not" << size;
        return false;
    }
    const QByteArray data = file.readAll();
    for (qint64 i = 0; i < size; ++i) {
        if (std::uint8_t(data[i]) != i % 251) {
            qWarning() << "differs at" << i << "of" << size;
            return false;
        }
    }
    return true;
}

qint64 sentIn(const QList<QJsonObject>& gets)
{
    qint64 sum = 0;
    for (const auto& g : gets)
        sum += g.value(QStringLiteral("sent")).toInteger();
    return sum;
}

QString rangeOf(const QJsonObject& get)
{
    return get.value(QStringLiteral("range")).toString();
}

} // namespace

class DownloadsResumeTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<DevService> m_service;

    QString pathFor(qint64 bytes) const { return QStringLiteral("/generated/%1.bin").arg(bytes); }
    QUrl urlFor(qint64 bytes) const { return m_service->mediaUrl(pathFor(bytes)); }

private Q_SLOTS:
    void initTestCase()
    {
        DevService::Config config;
        config.decoy = false;
        config.extraArguments = {QStringLiteral("--bandwidth"), QString::number(bandwidth)};
        m_service = std::make_unique<DevService>(config);
        QVERIFY2(m_service->start(), qPrintable(m_service->errorString()));
        QCOMPARE(DownloadEngine::Options{}.stallTimeoutMs, 30000);
        QCOMPARE(DownloadEngine::Options{}.maxTries, 5);
    }

    void init()
    {
        clearMedia(*m_service);
        m_service->clearFaults();
    }

    // The connection drops at 40 %: the engine asks for the rest of that same version and
    // the file ends byte for byte the one the host holds, each byte sent once.
    void cutAt40PercentResumes()
    {
        const qint64 size = 3 * 1000 * 1000 + 7;
        const qint64 cut = size * 40 / 100;
        QVERIFY(setMediaFault(*m_service, pathFor(size), QStringLiteral("cut:%1:1").arg(cut)));
        Downloads d(quick());
        const auto a = d.add(urlFor(size));
        wait(d.queue->addToQueue(a));
        QTRY_COMPARE_WITH_TIMEOUT(d.finished.size(), 1, 15000);
        QVERIFY(holdsPattern(d.pathOf(a), size));
        QVERIFY(d.errors.isEmpty());
        QVERIFY(!QFileInfo::exists(d.partOf(a)));
        QVERIFY(!QFileInfo::exists(d.partOf(a) + downloadresume::validatorSuffix));

        const auto gets = mediaGets(*m_service, pathFor(size));
        QCOMPARE(gets.size(), 2);
        QCOMPARE(rangeOf(gets[0]), QString());
        QCOMPARE(rangeOf(gets[1]), QStringLiteral("bytes=%1-").arg(cut));
        QCOMPARE(gets[1].value(QStringLiteral("ifRange")).toString(), QStringLiteral("\"generated-%1-v1\"").arg(size));
        QCOMPARE(gets[1].value(QStringLiteral("status")).toInt(), 206);
        QCOMPARE(sentIn(gets), size);
        QTRY_VERIFY(d.downloaded(a));
    }

    // The viewer cancels (pauses) and starts again; then the process is killed at 60 % and a
    // new engine and queue over the same folders go on from the part, showing the kept
    // percentage as soon as the row starts.
    void pausedAndKilledTransfersResume()
    {
        const qint64 size = 12 * 1000 * 1000;
        Downloads d(quick());
        const auto a = d.add(urlFor(size));

        wait(d.queue->addToQueue(a));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(d.partOf(a)).size() > size / 10, 10000);
        d.queue->cancelDownload(a);
        QTRY_COMPARE_WITH_TIMEOUT(d.finished.size(), 1, 10000);
        const qint64 paused = QFileInfo(d.partOf(a)).size();
        QVERIFY(paused > 0 && paused < size);
        QVERIFY(d.errors.isEmpty());

        QProcess helper;
        helper.start(QStringLiteral(DOWNLOAD_CRASH_HELPER), {d.fileDir.path(), *a.downloadUrl, *a.fileName});
        QVERIFY(helper.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(d.partOf(a)).size() >= size * 60 / 100, 15000);
        helper.kill();
        QVERIFY(helper.waitForFinished());
        const qint64 killedAt = QFileInfo(d.partOf(a)).size();
        QVERIFY(killedAt < size);

        d.open(quick()); // as after a restart of the program
        wait(d.queue->readVideoAtDatabase());
        QTest::qWait(100); // the folder check after the reload
        QVERIFY(!d.downloaded(a));
        d.percents.clear();
        d.finished.clear();
        wait(d.queue->addToQueue(a));
        QTRY_COMPARE_WITH_TIMEOUT(d.finished.size(), 1, 15000);
        QVERIFY(holdsPattern(d.pathOf(a), size));
        QVERIFY(d.errors.isEmpty());
        // The first percentage the row showed after the restart was the kept one.
        const auto shown = std::find_if(d.percents.begin(), d.percents.end(), [](int p) { return p > 0; });
        QVERIFY(shown != d.percents.end());
        QCOMPARE(*shown, int(double(killedAt) / double(size) * 100));

        const auto gets = mediaGets(*m_service, pathFor(size));
        QCOMPARE(gets.size(), 3);
        QCOMPARE(rangeOf(gets[1]), QStringLiteral("bytes=%1-").arg(paused));
        QCOMPARE(rangeOf(gets[2]), QStringLiteral("bytes=%1-").arg(killedAt));
        QCOMPARE(gets[2].value(QStringLiteral("sent")).toInteger(), size - killedAt);
    }

    // A part that cannot be continued is dropped and the file fetched from its first byte.
    void partsThatDoNotFitStartAgain_data()
    {
        QTest::addColumn<QString>("fault");       // set after the part was made
        QTest::addColumn<bool>("longerPart");     // the part is longer than the file
        QTest::addColumn<QList<int>>("statuses"); // of the requests after the first
        QTest::newRow("host ignores Range") << QStringLiteral("ignore-range") << false << QList<int>{200};
        QTest::newRow("changed ETag") << QStringLiteral("new-version") << false << QList<int>{200};
        QTest::newRow("part longer than the file") << QString() << true << QList<int>{416, 200};
    }

    void partsThatDoNotFitStartAgain()
    {
        QFETCH(QString, fault);
        QFETCH(bool, longerPart);
        QFETCH(QList<int>, statuses);
        const qint64 size = 2 * 1000 * 1000;
        const qint64 cut = size / 2;
        QVERIFY(setMediaFault(*m_service, pathFor(size), QStringLiteral("cut:%1:1").arg(cut)));
        Downloads d(quick(1)); // one try: the cut ends the transfer and keeps the part
        const auto a = d.add(urlFor(size));
        wait(d.queue->addToQueue(a));
        QTRY_COMPARE_WITH_TIMEOUT(d.finished.size(), 1, 10000);
        QCOMPARE(d.errors.size(), 1);
        QCOMPARE(QFileInfo(d.partOf(a)).size(), cut);
        QVERIFY(!QFileInfo::exists(d.pathOf(a))); // a body cut short is not a file
        QVERIFY(!d.downloaded(a));

        if (!fault.isEmpty())
            QVERIFY(setMediaFault(*m_service, pathFor(size), fault));
        if (longerPart) {
            // A validator that does not know the size, over a part longer than the file.
            auto validator = downloadresume::readValidator(d.partOf(a) + downloadresume::validatorSuffix);
            QVERIFY(validator);
            validator->total = -1;
            QVERIFY(downloadresume::writeValidator(d.partOf(a) + downloadresume::validatorSuffix, *validator));
            QFile part(d.partOf(a));
            QVERIFY(part.open(QIODevice::Append));
            part.write(QByteArray(size, 'x'));
        }
        wait(d.queue->addToQueue(a));
        QTRY_COMPARE_WITH_TIMEOUT(d.finished.size(), 2, 10000);
        QVERIFY(holdsPattern(d.pathOf(a), size));

        const auto gets = mediaGets(*m_service, pathFor(size));
        QCOMPARE(gets.size(), 1 + statuses.size());
        QVERIFY(rangeOf(gets[1]).startsWith(QStringLiteral("bytes="))); // it did ask to resume
        for (int i = 0; i < statuses.size(); ++i)
            QCOMPARE(gets[1 + i].value(QStringLiteral("status")).toInt(), statuses[i]);
        QCOMPARE(gets.back().value(QStringLiteral("sent")).toInteger(), size);
        QCOMPARE(rangeOf(gets.back()).isEmpty(), longerPart); // the restart asks for everything
    }

    // Five tries, each going on where the last one stopped, then the row fails with a
    // message, keeps what it has, and the next row starts.
    void cutsAreTriedFiveTimesThenFail()
    {
        const qint64 size = 1000 * 1000;
        QVERIFY(setMediaFault(*m_service, pathFor(size), QStringLiteral("cut:1000")));
        Downloads d(quick());
        const auto a = d.add(urlFor(size));
        const auto b = d.add(urlFor(64 * 1024));
        wait(d.queue->addToQueue(a));
        wait(d.queue->addToQueue(b));
        QTRY_COMPARE_WITH_TIMEOUT(d.finished.size(), 2, 15000);
        QCOMPARE(d.finished, (QStringList{*a.id, *b.id}));
        QCOMPARE(d.errors.size(), 1);
        QVERIFY(d.errors.front().contains(QStringLiteral("5 تلاش")));
        // Each try asks for the bytes after the last one's (the network layer may send a
        // request twice when its connection closes early; the ranges stay the same).
        QStringList ranges;
        for (const auto& get : mediaGets(*m_service, pathFor(size))) {
            if (ranges.isEmpty() || ranges.back() != rangeOf(get))
                ranges << rangeOf(get);
        }
        QCOMPARE(ranges, (QStringList{QString(), QStringLiteral("bytes=1000-"), QStringLiteral("bytes=2000-"),
                                      QStringLiteral("bytes=3000-"), QStringLiteral("bytes=4000-")}));
        QCOMPARE(QFileInfo(d.partOf(a)).size(), 5000);
        QVERIFY(!QFileInfo::exists(d.pathOf(a)));
        QVERIFY(holdsPattern(d.pathOf(b), 64 * 1024));
    }

    // No byte for the stall bound (before the answer or in the middle of the body), or a body
    // shorter than its Content-Length: the transfer fails with a message, nothing counts as
    // downloaded, and the next row starts.
    void failuresMoveTheQueueOn_data()
    {
        QTest::addColumn<QString>("serviceFault");
        QTest::addColumn<QString>("mediaFault");
        QTest::addColumn<QString>("message");
        QTest::newRow("no answer") << QStringLiteral("hang") << QString() << QStringLiteral("2 ثانیه");
        QTest::newRow("stall in the body") << QString() << QStringLiteral("stall:300000") << QStringLiteral("2 ثانیه");
        QTest::newRow("body cut short") << QString() << QStringLiteral("cut:300000") << QStringLiteral("قطع شد");
    }

    void failuresMoveTheQueueOn()
    {
        QFETCH(QString, serviceFault);
        QFETCH(QString, mediaFault);
        QFETCH(QString, message);
        const qint64 size = 1000 * 1000;
        if (!serviceFault.isEmpty())
            QVERIFY(m_service->setFault(pathFor(size), serviceFault));
        if (!mediaFault.isEmpty())
            QVERIFY(setMediaFault(*m_service, pathFor(size), mediaFault));
        Downloads d(quick(1));
        const auto a = d.add(urlFor(size));
        const auto b = d.add(urlFor(32 * 1024));
        wait(d.queue->addToQueue(a));
        wait(d.queue->addToQueue(b));
        QTRY_COMPARE_WITH_TIMEOUT(d.finished.size(), 2, 10000);
        QCOMPARE(d.finished, (QStringList{*a.id, *b.id}));
        QCOMPARE(d.errors.size(), 1);
        QVERIFY2(d.errors.front().contains(message), qPrintable(d.errors.front()));
        QVERIFY(!QFileInfo::exists(d.pathOf(a)));
        QVERIFY(!wait(d.engine->findFile(*a.fileName)));
        QTRY_VERIFY(d.downloaded(b));
        QVERIFY(!d.downloaded(a));
        m_service->clearFaults();
        clearMedia(*m_service);
    }
};

QTEST_GUILESS_MAIN(DownloadsResumeTest)
#include "downloads_resume_test.moc"
