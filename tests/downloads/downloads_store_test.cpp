// The download records' store: the exact bytes of records and frames, reading back what
// was written, recovery from a damaged tail, compaction, key numbering, deleting by
// identity and the lock that keeps a second instance out.

#include "core/downloads/download_record_adapter.h"
#include "core/downloads/download_store.h"
#include "core/downloads/record_store.h"
#include "core/downloads/store_frame.h"
#include "store_bytes.h"

#include <QCoroTask>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace tavora::downloads;

using namespace storebytes;

// Checks the store from the inside out: the bytes of one record, then the frame around it, then a
// whole file opened by RecordStore, then the provider that callers use. Expected bytes are put
// together by hand with the storebytes helpers, so a change of format shows up as a byte
// difference. Tests that touch the disk each make their own temporary folder, so they share no
// state and can run in any order. An open store locks its folder, so a test that reopens one first
// lets the earlier store go out of scope. The metatype declarations let both types serve as
// columns of test data.
Q_DECLARE_METATYPE(DownloadsModel)
Q_DECLARE_METATYPE(std::optional<DownloadsModel>)

namespace {

// Non-ASCII on purpose: a text's count has to match its encoded bytes, and ASCII alone would not
// tell bytes from characters.
const QString persianTitle = QStringLiteral("بازی تاج و تخت");

// Must give the same path that RecordStore::open builds from the folder and the name
// "video-storage". The provider writes to this file too, so its output can be compared here byte
// for byte.
QString dataPath(const QTemporaryDir& dir)
{
    return dir.filePath(QStringLiteral("video-storage") + RecordStore::dataExtension);
}

// Returns void because the QTest macros leave a function with a plain return when a check fails.
// Such a failure ends this helper, not the test that called it.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A file that cannot be opened reads as empty, so a comparison with expected frames fails instead
// of stopping here.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The id doubles as the file name, and image stays absent, so records made here carry both present
// and absent fields.
DownloadsModel record(const QString& id, const QString& url)
{
    DownloadsModel r;
    r.id = id;
    r.fileName = id;
    r.downloadUrl = url;
    r.title = persianTitle;
    return r;
}

// Runs the event loop until the task has finished and hands back its result, which lets a plain
// test slot call the provider's coroutines in sequence.
template <class T> T wait(QCoro::Task<T>&& task)
{
    return QCoro::waitFor(std::move(task));
}

} // namespace

class DownloadsStoreTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Ties both checksum functions to the well-known CRC-32 check value for "123456789". Expected
    // frames are built with crc32Ieee, so an error common to both functions would otherwise go
    // unnoticed.
    void checksumIsTheZipCrc()
    {
        QCOMPARE(crc32Ieee("123456789"), 0xCBF43926u);
        QCOMPARE(storeframe::checksum("123456789"), 0xCBF43926u);
    }

    // A record is a count of pairs, then a field number and a value for each. Byte 0 stands for an
    // absent value, and absent fields are still written, so the count is 6 even for an empty
    // record. Field 2 is the reserved one and is written as absent in both rows.
    void recordBytes_data()
    {
        QTest::addColumn<DownloadsModel>("input");
        QTest::addColumn<QByteArray>("expected");

        QTest::newRow("all fields absent") << DownloadsModel{}
                                           << byte(6) + byte(0) + byte(0) + byte(1) + byte(0) + byte(2) + byte(0) +
                                                  byte(3) + byte(0) + byte(4) + byte(0) + byte(5) + byte(0);
        DownloadsModel full;
        full.id = QStringLiteral("e01.mkv");
        full.title = persianTitle;
        full.downloadUrl = QStringLiteral("http://files.example/s1/e01.mkv");
        full.image = QStringLiteral("http://img.example/p.jpg");
        full.fileName = QStringLiteral("e01.mkv");
        full.isDownloaded = true; // not stored
        QTest::newRow("Persian title, no reserved")
            << full
            << byte(6) + byte(0) + text(*full.id) + byte(1) + text(persianTitle) + byte(2) + byte(0) + byte(3) +
                   text(*full.downloadUrl) + byte(4) + text(*full.image) + byte(5) + text(*full.fileName);
    }

    void recordBytes()
    {
        QFETCH(DownloadsModel, input);
        QFETCH(QByteArray, expected);
        QCOMPARE(DownloadsModelAdapter::write(input), expected);
        // The stored value is the record with byte 32 in front. write and read work without that
        // byte, encodeValue and decodeValue with it.
        QCOMPARE(DownloadsModelAdapter::encodeValue(input), byte(32) + expected);

        // The bytes have no place for isDownloaded, so the record expected back has it cleared
        // whatever the input held.
        DownloadsModel back = input;
        back.isDownloaded = false;
        QCOMPARE(DownloadsModelAdapter::decodeValue(QByteArray(byte(32) + expected)), std::optional(back));
    }

    // The first rows are records that must be accepted although they differ from what write
    // produces; the rows from "empty" on must give no record at all, not a partly filled one.
    void readRecord_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<std::optional<DownloadsModel>>("expected");

        DownloadsModel titleAndUrl;
        titleAndUrl.title = persianTitle;
        titleAndUrl.downloadUrl = QStringLiteral("http://f.example/a.mp4");
        QTest::newRow("only fields 1 and 3")
            << byte(2) + byte(1) + text(persianTitle) + byte(3) + text(*titleAndUrl.downloadUrl)
            << std::optional(titleAndUrl);

        DownloadsModel later;
        later.title = QStringLiteral("second");
        QTest::newRow("a later pair replaces an earlier one")
            << byte(2) + byte(1) + text(QStringLiteral("first")) + byte(1) + text(QStringLiteral("second"))
            << std::optional(later);
        QTest::newRow("an absent value replaces a text")
            << byte(2) + byte(1) + text(QStringLiteral("first")) + byte(1) + byte(0) << std::optional(DownloadsModel{});
        QTest::newRow("unknown field numbers are ignored")
            << byte(1) + byte(9) + text(QStringLiteral("x")) << std::optional(DownloadsModel{});
        QTest::newRow("no fields") << byte(0) << std::optional(DownloadsModel{});

        QTest::newRow("empty") << QByteArray() << std::optional<DownloadsModel>();
        QTest::newRow("fewer pairs than counted") << byte(2) + byte(0) + byte(0) << std::optional<DownloadsModel>();
        // The count promises 10 bytes and only 3 follow, so the reader has to compare the count
        // with what is left before taking the text.
        QTest::newRow("text shorter than its count")
            << byte(1) + byte(0) + byte(4) + le32(10) + QByteArray("abc") << std::optional<DownloadsModel>();
        // Only 2 of the count's 4 bytes are there. The explicit size 2 is needed because the
        // literal holds a zero byte, where QByteArray would otherwise end it.
        QTest::newRow("count cut short") << byte(1) + byte(0) + byte(4) + QByteArray("\x01\x00", 2)
                                         << std::optional<DownloadsModel>();
        // Byte 4 marks a text and byte 0 an absent value; the 3 here is neither, and the whole
        // record is refused.
        QTest::newRow("a field that is not a text")
            << byte(1) + byte(0) + byte(3) + byte(1) << std::optional<DownloadsModel>();
    }

    void readRecord()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(std::optional<DownloadsModel>, expected);
        QCOMPARE(DownloadsModelAdapter::read(bytes), expected);
    }

    void frameBytes()
    {
        const QByteArray value = DownloadsModelAdapter::encodeValue(DownloadsModel{});
        const QByteArray expected = frame(3, value);
        // Length 4, key 5 (a zero byte and a 32-bit number), value 14 and checksum 4 make 27
        // bytes. The value is byte 32, the pair count and six pairs of two bytes: 1 + 1 + 12 = 14.
        QCOMPARE(expected.size(), 4 + 5 + 14 + 4);
        QCOMPARE(storeframe::encodeFrame(storeframe::StoreKey::integer(3), value), expected);

        // A deletion is a frame without a value. Its length counts itself and the checksum: 4 + 5
        // + 4 = 13. The checksum covers everything before it, the length included.
        const QByteArray deletion = le32(13) + byte(0) + le32(7);
        QCOMPARE(storeframe::encodeFrame(storeframe::StoreKey::integer(7), std::nullopt),
                 deletion + le32(crc32Ieee(deletion)));
    }

    // The last frame for a key wins and a deletion frame removes the key; deleted keys
    // still count for numbering.
    void openReadsFramesInOrder()
    {
        QTemporaryDir dir;
        writeFile(dataPath(dir), frame(0, recordWithUrl("a", "u1")) + frame(0, recordWithUrl("b", "u2")) +
                                     frame(5, recordWithUrl("c", "u3")) + frame(5, {}));
        auto opened = RecordStore::open(dir.path(), QStringLiteral("video-storage"));
        QVERIFY(opened.store);
        const auto& entries = opened.store->entries();
        QCOMPARE(entries.size(), size_t(1));
        QCOMPARE(DownloadsModelAdapter::decodeValue(entries.begin()->second)->id, QStringLiteral("b"));
        // Key 5 is deleted but was the highest seen, so numbering goes on at 6.
        QCOMPARE(opened.store->nextKey(), 6u);
        // One for the replaced value of key 0 and one for key 5; a deletion frame and the value it
        // removes count as one dead entry together.
        QCOMPARE(opened.store->deadCount(), 2);
    }

    // Each tail starts with a frame that cannot be accepted, placed after two good ones. The
    // undamaged frame would have had key 2, the next free number.
    void damagedTailIsCutOff_data()
    {
        QTest::addColumn<QByteArray>("tail");
        const QByteArray third = frame(2, recordWithUrl("c", "u3"));
        QByteArray badCrc = third;
        badCrc[badCrc.size() - 1] = char(badCrc.back() ^ 0x55);
        QByteArray badByte = third;
        // Offset 12 lies behind the 4 length bytes and 5 key bytes, so the flip hits the value
        // while length and key stay intact.
        badByte[12] = char(badByte[12] ^ 0x01);
        QTest::newRow("truncated frame") << third.first(third.size() - 3);
        QTest::newRow("truncated length") << third.first(2);
        QTest::newRow("wrong checksum") << badCrc;
        QTest::newRow("flipped value byte") << badByte;
        // A length and a checksum alone take 8 bytes, so 7 can never be a frame, however many
        // bytes follow.
        QTest::newRow("length below 8") << le32(7) + QByteArray(20, 'x');
        QTest::newRow("length past the end") << le32(1000) + third.sliced(4);
        // Reading stops at the first bad frame, so the good frame with key 3 is cut off as well
        // and does not raise the next key.
        QTest::newRow("damage followed by a good frame") << badCrc + frame(3, recordWithUrl("d", "u4"));
    }

    void damagedTailIsCutOff()
    {
        QFETCH(QByteArray, tail);
        QTemporaryDir dir;
        const QByteArray good = frame(0, recordWithUrl("a", "u1")) + frame(1, recordWithUrl("b", "u2"));
        writeFile(dataPath(dir), good + tail);

        // Has to be set before the store is opened. QTest also fails the test if the warning never
        // comes, so this checks that the cut is reported with the right size.
        QTest::ignoreMessage(
            QtWarningMsg,
            QRegularExpression(QStringLiteral("^video-storage: .*cut the file back to %1 bytes").arg(good.size())));
        {
            auto opened = RecordStore::open(dir.path(), QStringLiteral("video-storage"));
            QVERIFY(opened.store);
            QCOMPARE(opened.store->entries().size(), size_t(2));
            // The file is already shortened by the opening itself, before anything is written.
            QCOMPARE(readFile(dataPath(dir)), good);
            // A record added after the recovery lands right after the good frames.
            QVERIFY(opened.store->put(opened.store->nextKey(), recordWithUrl("e", "u5")));
        }
        auto reopened = RecordStore::open(dir.path(), QStringLiteral("video-storage"));
        QVERIFY(reopened.store);
        QCOMPARE(reopened.store->entries().size(), size_t(3));
        QCOMPARE(readFile(dataPath(dir)), good + frame(2, recordWithUrl("e", "u5")));
    }

    // More than 60 dead entries and more than 0.15 of the live ones rewrite the file.
    void compactionThreshold_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("deletionThatCompacts");
        // After 60 deletions 40 records live and the share is far above 0.15, but 60 is not more
        // than 60; the 61st deletion compacts.
        QTest::newRow("the count of 60 decides") << 100 << 61;
        // The share is taken of the records still live, not of the original 1000: 130 / 870 is
        // about 0.1494, 131 / 869 about 0.1508.
        QTest::newRow("the share of 0.15 decides") << 1000 << 131;
    }

    void compactionThreshold()
    {
        QFETCH(int, records);
        QFETCH(int, deletionThatCompacts);
        QTemporaryDir dir;
        QByteArray file;
        for (int key = 0; key < records; ++key)
            file += frame(std::uint32_t(key), recordWithUrl(QString::number(key), QString::number(key)));
        writeFile(dataPath(dir), file);
        auto opened = RecordStore::open(dir.path(), QStringLiteral("video-storage"));
        QVERIFY(opened.store);
        RecordStore& store = *opened.store;
        for (int deleted = 1; deleted <= deletionThatCompacts; ++deleted) {
            QVERIFY(store.remove(storeframe::StoreKey::integer(std::uint32_t(deleted - 1))));
            if (deleted < deletionThatCompacts) {
                QCOMPARE(store.deadCount(), deleted);
                continue;
            }
            // The rewrite happens inside the remove call that crosses the threshold, so the dead
            // count is back at zero when it returns.
            QCOMPARE(store.deadCount(), 0);
        }
        // The rewritten file holds exactly the live records, in key order.
        QByteArray live;
        for (int key = deletionThatCompacts; key < records; ++key)
            live += frame(std::uint32_t(key), recordWithUrl(QString::number(key), QString::number(key)));
        QCOMPARE(readFile(dataPath(dir)), live);
        // The temporary file of the rewrite must not be left beside the data file.
        QVERIFY(!QFileInfo::exists(dataPath(dir) + QStringLiteral(".compact")));
        // Keys keep counting from the highest seen, and new frames follow the rewritten ones.
        QCOMPARE(store.nextKey(), std::uint32_t(records));
        QVERIFY(store.put(store.nextKey(), recordWithUrl("new", "new")));
        QCOMPARE(readFile(dataPath(dir)), live + frame(std::uint32_t(records), recordWithUrl("new", "new")));
    }

    // Through the service: the first record gets key 0, the next one after deleting it key 1,
    // and each add is on disk, byte for byte, when it reports success.
    void keysAfterDeletion()
    {
        QTemporaryDir dir;
        {
            VideoStorageApiProvider storage(dir.path());
            QVERIFY(wait(storage.opened()));
            const DownloadsModel first = record(QStringLiteral("a.mp4"), QStringLiteral("http://f/a.mp4"));
            QVERIFY(wait(storage.addRecord(first)).ok());
            QCOMPARE(readFile(dataPath(dir)), frame(0, DownloadsModelAdapter::encodeValue(first)));
            QVERIFY(wait(storage.deleteById(first)).ok());
            const DownloadsModel second = record(QStringLiteral("b.mp4"), QStringLiteral("http://f/b.mp4"));
            QVERIFY(wait(storage.addRecord(second)).ok());
            // Deleting appends a frame and leaves the old one in place, so the file now holds the
            // first record, its deletion and the second record under key 1.
            QCOMPARE(readFile(dataPath(dir)), frame(0, DownloadsModelAdapter::encodeValue(first)) + frame(0, {}) +
                                                  frame(1, DownloadsModelAdapter::encodeValue(second)));
            QCOMPARE(wait(storage.allRecords()), QList<DownloadsModel>{second});
        }
        auto reopened = RecordStore::open(dir.path(), QStringLiteral("video-storage"));
        QVERIFY(reopened.store);
        // The number is worked out again from the keys in the file, where the highest is 1.
        QCOMPARE(reopened.store->nextKey(), 2u);
    }

    void addChecksTheLinkAndWaitsForTheOpening()
    {
        QTemporaryDir dir;
        VideoStorageApiProvider storage(dir.path());
        // Called at once, before the opening has finished: it must wait, not skip.
        const DownloadsModel a = record(QStringLiteral("a.mp4"), QStringLiteral("http://f/a.mp4"));
        QVERIFY(wait(storage.addRecord(a)).ok());
        QVERIFY(wait(storage.anyRecordWithUrl(QStringLiteral("http://f/a.mp4"))));
        QVERIFY(!wait(storage.anyRecordWithUrl(QStringLiteral("http://f/b.mp4"))));
        // It is the link that makes a record a duplicate; deleteByIdentity adds several records
        // with the same id and different links, and each is accepted.
        QCOMPARE(wait(storage.addRecord(a)).status, StoreWriteResult::alreadyStored);
        QCOMPARE(wait(storage.allRecords()).size(), 1);
    }

    // Every record with the row's id goes, however they are interleaved, and nothing else.
    void deleteByIdentity()
    {
        QTemporaryDir dir;
        VideoStorageApiProvider storage(dir.path());
        const QStringList ids = {"x", "x", "y", "x", "z", "x", "y"};
        for (int i = 0; i < ids.size(); ++i)
            QVERIFY(wait(storage.addRecord(record(ids[i], QStringLiteral("http://f/%1").arg(i)))).ok());
        // The row passed in has an empty link, so the id alone must pick out the four "x" records
        // at positions 0, 1, 3 and 5.
        QVERIFY(wait(storage.deleteById(record(QStringLiteral("x"), {}))).ok());
        QStringList left;
        QStringList urls;
        for (const DownloadsModel& r : wait(storage.allRecords())) {
            left << r.id.value_or(QString());
            urls << r.downloadUrl.value_or(QString());
        }
        QCOMPARE(left, (QStringList{"y", "z", "y"}));
        QCOMPARE(urls, (QStringList{"http://f/2", "http://f/4", "http://f/6"}));
    }

    void secondInstanceIsRefused()
    {
        QTemporaryDir dir;
        VideoStorageApiProvider first(dir.path());
        // Waiting for this add makes sure the first provider has opened the store and holds the
        // lock before the second one tries.
        QVERIFY(wait(first.addRecord(record(QStringLiteral("a"), QStringLiteral("http://f/a")))).ok());
        const QByteArray before = readFile(dataPath(dir));
        const QDateTime modified = QFileInfo(dataPath(dir)).lastModified();

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("in use by another instance")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("video-storage: not opened")));
        VideoStorageApiProvider second(dir.path());
        QVERIFY(!wait(second.opened()));
        QVERIFY(!second.box);
        QVERIFY(!second.openError().isEmpty());
        QCOMPARE(wait(second.addRecord(record(QStringLiteral("b"), QStringLiteral("http://f/b")))).status,
                 StoreWriteResult::unavailable);
        // The first provider does hold this link; without an open store the answer is false, not
        // an error.
        QVERIFY(!wait(second.anyRecordWithUrl(QStringLiteral("http://f/a"))));
        QCOMPARE(readFile(dataPath(dir)), before);
        // Equal bytes could also come from rewriting the file, so the time of change shows that
        // the refused opening did not write to it.
        QCOMPARE(QFileInfo(dataPath(dir)).lastModified(), modified);
    }

    // The lock lasts as long as the store object: the end of the inner block destroys it, and the
    // same folder can be opened again at once.
    void lockIsReleasedWithTheStore()
    {
        QTemporaryDir dir;
        {
            auto first = RecordStore::open(dir.path(), QStringLiteral("video-storage"));
            QVERIFY(first.store);
        }
        auto second = RecordStore::open(dir.path(), QStringLiteral("video-storage"));
        QVERIFY(second.store);
    }
};

// Needs no GUI, but the core application it creates provides the event loop that wait relies on.
// The moc file is included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(DownloadsStoreTest)
#include "downloads_store_test.moc"
