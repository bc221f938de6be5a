// The download manager page: which rows each tab shows and what a waiting and a running
// row look like. A local server that accepts and never answers keeps one download running.

#include "core/downloads/download_engine.h"
#include "core/downloads/download_manager_provider.h"
#include "core/downloads/download_store.h"
#include "features/profile/presentation/page/download_manager_page.h"
#include "features/profile/presentation/widgets/download_empty_state.h"
#include "features/profile/presentation/widgets/download_row_widget.h"
#include "widgets/button.h"

#include <QAccessible>
#include <QApplication>
#include <QCoroTask>
#include <QLabel>
#include <QProgressBar>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

using namespace tavora::downloads;
using namespace tavora::profile;
using namespace tavora::widgets;

namespace {

template <class T> T wait(QCoro::Task<T>&& task)
{
    return QCoro::waitFor(std::move(task));
}

int visibleRows(const DownloadManagerPage& page)
{
    int n = 0;
    for (auto* row : page.rows())
        n += !row->isHidden();
    return n;
}

} // namespace

class DownloadPageTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A screen reader reads the running row's bar as a progress bar with its percent.
    void progressIsReadAsPercent()
    {
        DownloadRowWidget row;
        DownloadRowState state;
        state.running = state.queued = true;
        state.progress.received = 42;
        state.progress.total = 100;
        row.setState(state);
        auto* bar = row.progressPart()->findChild<QProgressBar*>();
        QVERIFY(bar);
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(bar);
        QVERIFY(read && read->valueInterface());
        QCOMPARE(read->role(), QAccessible::ProgressBar);
        QCOMPARE(read->text(QAccessible::Name), QStringLiteral("پیشرفت دانلود"));
        QCOMPARE(read->valueInterface()->currentValue().toInt(), 42);
        state.progress.received = 100;
        row.setState(state);
        QCOMPARE(read->valueInterface()->currentValue().toInt(), 100);
    }

    void tabsAndRowStates()
    {
        QTcpServer silent; // accepts connections and never answers
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        QTemporaryDir storeDir;
        QTemporaryDir fileDir;
        VideoStorageApiProvider storage(storeDir.path());
        DownloadEngine engine(fileDir.path());
        DownloadManagerProvider provider(storage, engine);
        DownloadManagerPage page(provider);
        page.resize(900, 700);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));

        // No records: nothing under any tab, and the page says so and how to add one.
        QTRY_VERIFY(wait(storage.opened()));
        for (int tab = 0; tab < 3; ++tab) {
            page.selectTab(tab);
            QCOMPARE(visibleRows(page), 0);
            QVERIFY(page.emptyState()->isVisible());
            QCOMPARE(page.emptyState()->heading(), QStringLiteral("هنوز دانلودی ندارید"));
            QVERIFY(page.emptyState()->hint().contains(QStringLiteral("«دانلود»")));
        }
        // The tab row keeps the page's margin from the window's top (no header bar here).
        AppButton* allTab = nullptr;
        for (AppButton* b : page.findChildren<AppButton*>())
            allTab = b->buttonText() == QStringLiteral("همه") ? b : allTab;
        QVERIFY(allTab);
        QCOMPARE(allTab->mapTo(&page, QPoint(0, 0)).y(), 24);

        for (const char* name : {"first.mp4", "second.mp4"}) {
            DownloadsModel r;
            r.id = r.fileName = QString::fromLatin1(name);
            r.title = QStringLiteral("فیلم");
            r.downloadUrl = QStringLiteral("http://127.0.0.1:%1/%2").arg(silent.serverPort()).arg(QLatin1String(name));
            QVERIFY(wait(storage.addRecord(r)).ok());
        }
        wait(provider.readVideoAtDatabase());
        page.selectTab(0);
        QCOMPARE(page.rows().size(), 2);
        QVERIFY(!page.emptyState()->isVisible());
        // Newest first: rows[0] is "second.mp4".
        const DownloadsModel first = provider.downloads()[1];
        const DownloadsModel second = provider.downloads()[0];
        wait(provider.addToQueue(first));
        wait(provider.addToQueue(second));

        DownloadRowWidget* running = page.rows()[1];
        DownloadRowWidget* waiting = page.rows()[0];
        QCOMPARE(waiting->downloadButton()->buttonText(), QStringLiteral("لغو دانلود"));
        QVERIFY(waiting->badge()->isHidden());
        QVERIFY(!running->badge()->isHidden());
        QCOMPARE(running->badge()->text(), QStringLiteral("0%"));
        QVERIFY(!running->progressPart()->isHidden());
        QVERIFY(running->remainingLabel()->isHidden()); // no report yet

        // A report of the state holder reaches the running row only, in words.
        DownloadProgress report = downloadprogress::startReport(3 * 1048576, 12 * 1048576);
        report.bytesPerSecond = 1048576;
        report.secondsLeft = 187;
        Q_EMIT provider.progressChanged(*first.id, report);
        QCOMPARE(running->badge()->text(), QStringLiteral("25%"));
        QVERIFY(!running->remainingLabel()->isHidden());
        QVERIFY(running->remainingLabel()->text().contains(QStringLiteral("3 دقیقه 7 ثانیه")));
        QVERIFY(waiting->badge()->isHidden());

        page.selectTab(1); // only the running row
        QVERIFY(!running->isHidden());
        QVERIFY(waiting->isHidden());
        page.selectTab(2);
        QCOMPARE(visibleRows(page), 0);
        page.selectTab(0);
        QCOMPARE(visibleRows(page), 2);
        QVERIFY(provider.isTransferRunning()); // switching tabs left it alone
        // For review by eye: TAVORA_DOWNLOADS_SCREENSHOT=<file.png> saves the page here.
        if (const QString shot = qEnvironmentVariable("TAVORA_DOWNLOADS_SCREENSHOT"); !shot.isEmpty())
            page.grab().save(shot);

        // Cancelling the waiting row takes it out of the queue; the running one goes on.
        waiting->downloadButton()->click();
        QCOMPARE(waiting->downloadButton()->buttonText(), QStringLiteral("دانلود"));
        QVERIFY(provider.isTransferRunning());
        QCOMPARE(provider.downloadQueue().size(), 1);

        // The delete icon on the running row cancels it and removes the record.
        static_cast<QAbstractButton*>(running->deleteButton())->click();
        QTRY_COMPARE(page.rows().size(), 1);
        QTRY_VERIFY(!provider.isTransferRunning());
        QTRY_COMPARE(wait(storage.allRecords()).size(), 1);
    }
};

QTEST_MAIN(DownloadPageTest)
#include "download_page_test.moc"
