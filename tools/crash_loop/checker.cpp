/*
 * Compares the record store and the download folder on disk with what the journal promises, and
 * turns the outcome into an exit code. The journal is first replayed into three sets: records that
 * must exist, ids that must be gone and files that must be complete. The stored records are then
 * checked against them, followed by the files, and both steps add to one failure count. The work
 * runs as a coroutine inside a Qt event loop, so a QCoreApplication must exist before check() is
 * called.
 */
#include "checker.h"

#include "core/downloads/download_engine.h"
#include "core/downloads/download_store.h"
#include "generated_bytes.h"
#include "journal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <cstdio>

using namespace tavora::downloads;

namespace crashloop {
namespace {

struct Expected {
    QString url;
    QString title;
    qsizetype order = 0; // position among the journal's additions
};

// What the journal says must hold.
struct Promises {
    QHash<QString, Expected> records; // added and not being deleted
    // Ids whose deletion was finished. An id with a "deleting" line but no "deleted" line is in
    // neither set, so its record may be present or absent.
    QSet<QString> deleted;
    QSet<QString> downloaded; // complete files of records still kept
};

Promises readPromises(const QString& journalPath)
{
    Promises p;
    qsizetype order = 0;
    for (const QStringList& line : Journal::read(journalPath)) {
        const QString& kind = line.value(0);
        const QString id = line.value(1);
        // An "add" line with fewer than four fields is skipped and promises nothing.
        if (kind == QLatin1String("add") && line.size() >= 4) {
            p.records.insert(id, Expected{line[2], line[3], order++});
            // An id added again after its deletion is expected once more, at its new place in the
            // order.
            p.deleted.remove(id);
        } else if (kind == QLatin1String("deleting")) {
            p.records.remove(id);
            p.downloaded.remove(id);
        } else if (kind == QLatin1String("deleted")) {
            p.deleted.insert(id);
        } else if (kind == QLatin1String("downloaded") && p.records.contains(id)) {
            // Reached only while the record is still expected, so a download reported after
            // "deleting" creates no promise about the file.
            p.downloaded.insert(id);
        }
    }
    return p;
}

class Check {
public:
    explicit Check(const Paths& paths)
        : m_paths(paths)
        , m_storage(paths.storeFolder)
        , m_manager(paths.downloadFolder)
    {
    }

    QCoro::Task<int> run()
    {
        const Promises promises = readPromises(m_paths.journal);
        // Nothing else can be compared without the store, so this failure ends the run at once and
        // no summary line is printed.
        if (!co_await m_storage.opened()) {
            fail(QStringLiteral("the store does not open: ") + m_storage.openError());
            co_return 1;
        }
        const QList<DownloadsModel> stored = co_await m_storage.allRecords();
        checkRecords(promises, stored);
        co_await checkFiles(promises, stored);
        std::printf("checked: %lld records stored, %lld promised, %lld files complete, %d failures\n",
                    qlonglong(stored.size()), qlonglong(promises.records.size()), qlonglong(m_files), m_failures);
        co_return m_failures == 0 ? 0 : 1;
    }

private:
    // Only counts and reports; the checks carry on, so one run lists every mismatch it meets.
    void fail(const QString& why)
    {
        ++m_failures;
        std::printf("FAIL: %s\n", qPrintable(why));
    }

    void checkRecords(const Promises& promises, const QList<DownloadsModel>& stored)
    {
        QHash<QString, qsizetype> position; // id -> position in key order
        for (qsizetype i = 0; i < stored.size(); ++i) {
            const DownloadsModel& record = stored[i];
            const QString id = record.id.value_or(QString());
            if (position.contains(id))
                fail(QStringLiteral("record %1 is stored twice").arg(id));
            // For an id stored twice the later position replaces the earlier one and is used in
            // the order check below.
            position.insert(id, i);
            if (promises.deleted.contains(id))
                fail(QStringLiteral("record %1 was deleted but is back").arg(id));
        }
        // Walks the promised records in journal order and expects rising positions. If a, b and c
        // were added in that order but are stored at 0, 2 and 1, c is reported because 1 is less
        // than 2.
        qsizetype lastPosition = -1;
        QList<std::pair<qsizetype, QString>> byOrder;
        for (auto it = promises.records.cbegin(); it != promises.records.cend(); ++it)
            byOrder.append({it->order, it.key()});
        // The hash has no order of its own, so the records are sorted by their place in the
        // journal first.
        std::sort(byOrder.begin(), byOrder.end());
        for (const auto& [order, id] : byOrder) {
            Q_UNUSED(order);
            const Expected& want = promises.records[id];
            if (!position.contains(id)) {
                fail(QStringLiteral("record %1 was written but is missing").arg(id));
                continue;
            }
            const DownloadsModel& got = stored[position[id]];
            // An absent address differs from any expected text, even an empty one, so a field lost
            // on the way to disk is noticed as well.
            if (got.downloadUrl != want.url || got.title != want.title || got.fileName != id + QStringLiteral(".bin") ||
                got.reserved)
                fail(QStringLiteral("record %1 does not read back as written").arg(id));
            // Additions keep their order (ascending keys).
            if (position[id] < lastPosition)
                fail(QStringLiteral("record %1 comes before an older record").arg(id));
            lastPosition = position[id];
        }
    }

    QCoro::Task<> checkFiles(const Promises& promises, const QList<DownloadsModel>& stored)
    {
        const QSet<QString> complete = co_await m_manager.listFiles();
        m_files = complete.size();
        for (const QString& name : complete) {
            if (name.endsWith(DownloadEngine::partSuffix) || DownloadEngine::isWorkFile(name))
                fail(QStringLiteral("%1 is counted as a downloaded file").arg(name));
            // The expected size is taken from the file's name, and the expected content depends on
            // that size alone, so a file can be checked without the journal having mentioned it.
            const auto size = sizeFromName(name);
            if (!size) {
                fail(QStringLiteral("%1 is no file of ours").arg(name));
                continue;
            }
            QFile file(QDir(m_paths.downloadFolder).filePath(name));
            if (!file.open(QIODevice::ReadOnly)) {
                fail(QStringLiteral("%1 cannot be read").arg(name));
                continue;
            }
            if (const auto at = firstDifference(file.readAll(), *size))
                fail(QStringLiteral("%1 differs from the served file at byte %2 (%3 bytes on disk, %4 served)")
                         .arg(name)
                         .arg(*at)
                         .arg(file.size())
                         .arg(*size));
        }
        // The reverse direction: a finished download of a kept record must be in the listing.
        // Files the journal does not promise are allowed, provided their content is right.
        for (const QString& id : promises.downloaded) {
            if (!complete.contains(id + QStringLiteral(".bin")))
                fail(QStringLiteral("%1 was downloaded but its file is gone").arg(id));
        }
        // The presence test agrees with the listing for every stored record.
        for (const DownloadsModel& record : stored) {
            // The name comes from the engine's own rule, with an empty address standing in for a
            // missing one, so the lookup is tested with the name the engine would use.
            const QString name = DownloadEngine::fileNameFor(record.downloadUrl.value_or(QString()), record.fileName);
            if (co_await m_manager.findFile(name) != complete.contains(name))
                fail(QStringLiteral("the presence test and the listing disagree on %1").arg(name));
        }
    }

    Paths m_paths;
    VideoStorageApiProvider m_storage;
    DownloadEngine m_manager;
    int m_failures = 0;
    qsizetype m_files = 0;
};

} // namespace

int check(const Paths& paths)
{
    Check checker(paths);
    // Stays a failure unless the coroutine runs to its end, so a loop that is stopped early is not
    // taken for success.
    int result = 1;
    // Starts the work only once exec() is running. Called earlier, exit() would have no effect,
    // and a check that finished without suspending would leave the loop running forever.
    QTimer::singleShot(0, [&] {
        // The lambda takes parameters and captures nothing because the lambda object is gone after
        // the first suspension, and captures would go with it. The references are kept in the
        // coroutine's frame and point to locals of check(), which outlive the event loop.
        [](Check& c, int& out) -> QCoro::Task<> {
            out = co_await c.run();
            QCoreApplication::exit(out);
        }(checker, result);
    });
    QCoreApplication::exec();
    return result;
}

} // namespace crashloop
