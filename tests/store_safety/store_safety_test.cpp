// What the download list and the picture cache leave on disk: a damaged store is cut back to
// its last good frame only after the dropped bytes are copied beside it, and the store, its
// lock and the picture cache are readable by their owner only.

#include "../downloads/store_bytes.h"
#include "core/downloads/record_store.h"
#include "core/images/image_disk_cache.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace tavora::downloads;
using namespace tavora::images;

using namespace storebytes;

namespace {

const QString storeName = QStringLiteral("video-storage");

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The permission bits of a path (0600, 0700, ...).
int modeOf(const QString& path)
{
    struct stat info { };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 07777);
}

QStringList damagedCopies(const QString& folder)
{
    return QDir(folder).entryList({storeName + QStringLiteral(".damaged-*")}, QDir::Files);
}

} // namespace

class StoreSafetyTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // 100 frames, the second one damaged: the first survives, and every byte from the second
    // on is kept in "video-storage.damaged-<time>", which the console line names.
    void damagedBytesAreKeptBeforeTheCut()
    {
        QTemporaryDir dir;
        QByteArray good;
        QByteArray rest;
        for (std::uint32_t key = 0; key < 100; ++key) {
            QByteArray bytes = frame(
                key, recordWithUrl(QStringLiteral("f%1").arg(key), QStringLiteral("https://h/%1").arg(key)));
            if (key == 1)
                bytes[12] = char(bytes[12] ^ 0x01);
            (key == 0 ? good : rest) += bytes;
        }
        const QString data = dir.filePath(storeName + RecordStore::dataExtension);
        {
            QFile file(data);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(good + rest), good.size() + rest.size());
        }

        QTest::ignoreMessage(
            QtWarningMsg,
            QRegularExpression(QStringLiteral("^video-storage: .*cut the file back to %1 bytes \\(%2 bytes "
                                              "dropped, kept in video-storage\\.damaged-[0-9-]+\\)")
                                   .arg(good.size())
                                   .arg(rest.size())));
        auto opened = RecordStore::open(dir.path(), storeName);
        QVERIFY(opened.store);
        QCOMPARE(opened.store->entries().size(), size_t(1));
        QCOMPARE(readFile(data), good);

        const QStringList copies = damagedCopies(dir.path());
        QCOMPARE(copies.size(), 1);
        const QString copy = dir.filePath(copies.first());
        QCOMPARE(readFile(copy), rest);
        QCOMPARE(modeOf(copy), 0600);

        // A second recovery in the same second never overwrites the first copy.
        opened.store.reset();
        QFile file(data);
        QVERIFY(file.open(QIODevice::Append));
        file.write(rest.first(40));
        file.close();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^video-storage: .*kept in")));
        QVERIFY(RecordStore::open(dir.path(), storeName).store);
        QCOMPARE(damagedCopies(dir.path()).size(), 2);
        QCOMPARE(readFile(copy), rest);
    }

    // A whole file gives no copy.
    void goodStoreLeavesNoCopy()
    {
        QTemporaryDir dir;
        {
            auto opened = RecordStore::open(dir.path(), storeName);
            QVERIFY(opened.store);
            QVERIFY(opened.store->put(0, recordWithUrl(QStringLiteral("a"), QStringLiteral("u"))));
        }
        QVERIFY(RecordStore::open(dir.path(), storeName).store);
        QVERIFY(damagedCopies(dir.path()).isEmpty());
    }

    // The store's files are 0600 (also when they were there before, wider), the folder it
    // makes 0700; an existing folder keeps its mode (it is usually Documents).
    void storeIsOwnerOnly()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("a/b"));
        {
            auto opened = RecordStore::open(folder, storeName);
            QVERIFY(opened.store);
            QVERIFY(opened.store->put(0, recordWithUrl(QStringLiteral("a"), QStringLiteral("u"))));
        }
        QCOMPARE(modeOf(folder), 0700);
        QCOMPARE(modeOf(dir.filePath(QStringLiteral("a"))), 0700);
        QCOMPARE(modeOf(folder + QLatin1Char('/') + storeName + RecordStore::dataExtension), 0600);
        QCOMPARE(modeOf(folder + QLatin1Char('/') + storeName + QStringLiteral(".lock")), 0600);

        const QString shared = dir.filePath(QStringLiteral("shared"));
        QVERIFY(QDir().mkpath(shared));
        QVERIFY(::chmod(QFile::encodeName(shared).constData(), 0755) == 0);
        const QString data = shared + QLatin1Char('/') + storeName + RecordStore::dataExtension;
        QFile old(data);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.close();
        QVERIFY(::chmod(QFile::encodeName(data).constData(), 0644) == 0);
        QVERIFY(RecordStore::open(shared, storeName).store);
        QCOMPARE(modeOf(shared), 0755);
        QCOMPARE(modeOf(data), 0600);
    }

    void pictureCacheIsOwnerOnly()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("cache/images"));
        {
            ImageDiskCache cache(folder, 1 << 20);
            cache.write(QStringLiteral("k1"), QByteArray(100, 'x'));
            cache.waitForIdle();
        }
        QCOMPARE(modeOf(folder), 0700);
        QCOMPARE(modeOf(folder + QStringLiteral("/k1")), 0600);
    }
};

QTEST_GUILESS_MAIN(StoreSafetyTest)
#include "store_safety_test.moc"
