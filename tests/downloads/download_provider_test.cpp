// Records added through the state holder: the list holds them, newest first, as soon as the
// store has them, and its listeners hear of it then, without a reading of the store.

#include "core/downloads/download_engine.h"
#include "core/downloads/download_manager_provider.h"
#include "core/downloads/download_store.h"

#include <QCoroTask>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace tavora::downloads;

namespace {

template <class T> T wait(QCoro::Task<T>&& task)
{
    return QCoro::waitFor(std::move(task));
}

DownloadsModel record(const QString& name)
{
    DownloadsModel r;
    r.id = r.fileName = name;
    r.title = QStringLiteral("فیلم");
    r.downloadUrl = QStringLiteral("http://127.0.0.1:9/") + name;
    return r;
}

QStringList idsOf(const QList<DownloadsModel>& records)
{
    QStringList ids;
    for (const DownloadsModel& r : records)
        ids << r.id.value_or(QString());
    return ids;
}

// A store, an engine and the state holder over two fresh folders.
struct Downloads {
    QTemporaryDir storeDir;
    QTemporaryDir fileDir;
    VideoStorageApiProvider storage{storeDir.path()};
    DownloadEngine engine{fileDir.path()};
    DownloadManagerProvider provider{storage, engine};
};

} // namespace

class DownloadProviderTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void anAddIsListedAtOnce()
    {
        Downloads d;
        QStringList seen; // the list as each listener call found it
        connect(&d.provider, &DownloadManagerProvider::recordsChanged, this,
                [&] { seen << idsOf(d.provider.downloads()).join(u','); });
        // What the listener had heard when the add returned to its caller (the folder check
        // an add starts reports later).
        auto add = [](DownloadManagerProvider& provider, DownloadsModel r, QStringList& heard) -> QCoro::Task<QString> {
            heard.clear();
            const StoreWriteResult result = co_await provider.addRecord(r);
            co_return result.ok() && !heard.isEmpty() ? heard.last() : QString();
        };

        const DownloadsModel a = record(QStringLiteral("a.mp4"));
        QCOMPARE(wait(add(d.provider, a, seen)), QStringLiteral("a.mp4"));
        QCOMPARE(d.provider.downloads().size(), 1);
        QCOMPARE(d.provider.downloads().front(), a);
        const DownloadsModel b = record(QStringLiteral("b.mp4"));
        QCOMPARE(wait(add(d.provider, b, seen)), QStringLiteral("b.mp4,a.mp4")); // newest first

        // The store holds both, and a reading of it gives the same list.
        QCOMPARE(wait(d.storage.allRecords()).size(), 2);
        wait(d.provider.readVideoAtDatabase());
        QCOMPARE(idsOf(d.provider.downloads()), (QStringList{QStringLiteral("b.mp4"), QStringLiteral("a.mp4")}));
    }

    // A link that is stored already, or a store that is not open, changes nothing.
    void aRefusedAddChangesNothing()
    {
        Downloads d;
        const DownloadsModel a = record(QStringLiteral("a.mp4"));
        QSignalSpy changes(&d.provider, &DownloadManagerProvider::recordsChanged);
        QVERIFY(wait(d.provider.addRecord(a)).ok());
        QTRY_COMPARE(changes.size(), 2); // the add, then the folder check it started
        changes.clear();
        DownloadsModel again = record(QStringLiteral("a-again.mp4"));
        again.downloadUrl = a.downloadUrl;
        QCOMPARE(wait(d.provider.addRecord(again)).status, StoreWriteResult::alreadyStored);
        QTest::qWait(100); // a folder check would report by now
        QCOMPARE(changes.size(), 0);
        QCOMPARE(idsOf(d.provider.downloads()), QStringList{QStringLiteral("a.mp4")});

        // A second store over the same folder cannot take its lock.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("video-storage: not opened")));
        VideoStorageApiProvider locked(d.storeDir.path());
        DownloadManagerProvider second(locked, d.engine);
        QSignalSpy secondChanges(&second, &DownloadManagerProvider::recordsChanged);
        QCOMPARE(wait(second.addRecord(record(QStringLiteral("b.mp4")))).status, StoreWriteResult::unavailable);
        QTest::qWait(100);
        QCOMPARE(secondChanges.size(), 0);
        QVERIFY(second.downloads().isEmpty());
    }

    // An add that meets a reading of the store still lists the record once.
    void anAddDuringAReadingIsListedOnce_data()
    {
        QTest::addColumn<bool>("readFirst");
        QTest::newRow("reading asked first") << true;
        QTest::newRow("add asked first") << false;
    }

    void anAddDuringAReadingIsListedOnce()
    {
        QFETCH(bool, readFirst);
        Downloads d;
        QVERIFY(wait(d.provider.addRecord(record(QStringLiteral("old.mp4")))).ok());
        const DownloadsModel fresh = record(QStringLiteral("new.mp4"));
        bool read = false;
        auto reading = [](DownloadManagerProvider& p, bool& done) -> QCoro::Task<> {
            co_await p.readVideoAtDatabase();
            done = true;
        };
        if (readFirst)
            reading(d.provider, read);
        QVERIFY(wait(d.provider.addRecord(fresh)).ok());
        if (!readFirst)
            reading(d.provider, read);
        QTRY_VERIFY(read);
        QCOMPARE(idsOf(d.provider.downloads()), (QStringList{QStringLiteral("new.mp4"), QStringLiteral("old.mp4")}));
    }

    // A record whose file is in the folder already shows as downloaded without a reading.
    void anAddedRecordWhoseFileIsThereIsDownloaded()
    {
        Downloads d;
        const DownloadsModel a = record(QStringLiteral("there.mp4"));
        QFile file(d.engine.filePathFor(*a.downloadUrl, a.fileName));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("data");
        file.close();
        QVERIFY(wait(d.provider.addRecord(a)).ok());
        QTRY_VERIFY(d.provider.downloads().front().isDownloaded);
    }
};

QTEST_GUILESS_MAIN(DownloadProviderTest)
#include "download_provider_test.moc"
