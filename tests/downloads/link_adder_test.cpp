// Adding a service link that ends in "/" to the download list: the HEAD request that looks
// for the file's name reaches the service host over its client certificate (with the gate
// pass and token, which no other host gets), the link is stored under the answer's name, and
// under the time in microseconds when the HEAD request fails.

#include "core/downloads/download_engine.h"
#include "core/downloads/download_manager_provider.h"
#include "core/downloads/download_store.h"
#include "core/downloads/link_download_adder.h"
#include "core/network/host_selection.h"
#include "core/settings/app_settings.h"
#include "support/dev_service.h"
#include "support/host_fixture.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <memory>

using namespace tavora::downloads;
using namespace tavora::net;
using namespace tavora::settings;

using namespace testsupport;

namespace {

const QString gatePass = QStringLiteral("gate-0123456789");

template <class T> T wait(QCoro::Task<T>&& task)
{
    return QCoro::waitFor(std::move(task));
}

qint64 nowMicroseconds()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace

class LinkAdderTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<DevService> m_service;
    QTemporaryDir m_folder;
    QTemporaryDir m_fileFolder;
    std::unique_ptr<VideoStorageApiProvider> m_store;
    std::unique_ptr<DownloadEngine> m_engine;
    std::unique_ptr<DownloadManagerProvider> m_downloads;

    // The one HEAD request the service logged for `path`.
    QJsonObject headFor(const QString& path)
    {
        QJsonObject found;
        int count = 0;
        for (const auto& value : m_service->requests()) {
            const QJsonObject entry = value.toObject();
            if (entry.value(QStringLiteral("method")).toString() == u"HEAD" &&
                entry.value(QStringLiteral("path")).toString() == path) {
                found = entry;
                ++count;
            }
        }
        return count == 1 ? found : QJsonObject();
    }

private Q_SLOTS:
    void initTestCase()
    {
        DevService::Config config;
        config.decoy = false;
        config.gatePass = gatePass;
        m_service = std::make_unique<DevService>(config);
        QVERIFY2(m_service->start(), qPrintable(m_service->errorString()));
        AppSettings settings;
        settings.gatePass = gatePass;
        setAppSettings(settings);
        selectHost(hostCandidate(m_service->host(), QStringLiteral("client-1")));
        m_store = std::make_unique<VideoStorageApiProvider>(m_folder.path());
        m_engine = std::make_unique<DownloadEngine>(m_fileFolder.path());
        m_downloads = std::make_unique<DownloadManagerProvider>(*m_store, *m_engine);
    }

    void init()
    {
        m_service->clearRequests();
        m_service->clearFaults();
    }

    void serviceLinkTakesTheHeadAnswersName()
    {
        const QString url = m_service->baseUrl() + QStringLiteral("/dl/Film.2024.1080p.mkv/");
        bool checked = false;
        const AddDownloadResult result = wait(addLinkToDownloads(*m_downloads, url, QStringLiteral("فیلم"),
                                                                 std::nullopt, [&checked] { checked = true; }));
        QCOMPARE(result.status, AddDownloadResult::added);
        QVERIFY(checked);
        QVERIFY(result.record);
        QVERIFY2(result.record->fileName->startsWith(QStringLiteral("Film.2024.1080p")),
                 qPrintable(*result.record->fileName));
        QVERIFY(result.record->fileName->endsWith(QStringLiteral(".mkv")));
        QCOMPARE(result.record->id, result.record->fileName);
        // The state holder stored it and lists it first at once.
        QCOMPARE(m_downloads->downloads().front(), *result.record);

        // The service host answered, so the handshake carried the client certificate; the
        // request carried the gate pass.
        const QJsonObject head = headFor(QStringLiteral("/dl/Film.2024.1080p.mkv/"));
        QVERIFY(!head.isEmpty());
        QCOMPARE(head.value(QStringLiteral("headers")).toObject().value(QStringLiteral("x-gate-pass")).toString(),
                 gatePass);
    }

    void failedHeadFallsBackToTheTime_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("link");
        QTest::newRow("error status") << QStringLiteral("status:500") << QStringLiteral("/dl/broken/");
        QTest::newRow("no name in the answer") << QString() << QStringLiteral("/dl/-/");
    }

    void failedHeadFallsBackToTheTime()
    {
        QFETCH(QString, fault);
        QFETCH(QString, link);
        if (!fault.isEmpty())
            QVERIFY(m_service->setFault(link, fault));
        const QString url = m_service->baseUrl() + link;
        const qint64 before = nowMicroseconds();
        const AddDownloadResult result = wait(addLinkToDownloads(*m_downloads, url, std::nullopt, std::nullopt));
        const qint64 after = nowMicroseconds();
        QCOMPARE(result.status, AddDownloadResult::added);
        QCOMPARE(result.message, QStringLiteral("به لیست دانلود ها اضافه شد."));
        QVERIFY(result.record);
        QVERIFY(!headFor(link).isEmpty());
        // The name starts with the time of the add, in microseconds.
        const auto match = QRegularExpression(QStringLiteral("^(\\d{16})")).match(*result.record->fileName);
        QVERIFY2(match.hasMatch(), qPrintable(*result.record->fileName));
        const qint64 stamp = match.captured(1).toLongLong();
        QVERIFY(stamp >= before && stamp <= after);
    }

    // A listed link is refused before the row shows its loading indicator.
    void listedLinkIsRefusedBeforeTheIndicator()
    {
        const QString url = m_service->baseUrl() + QStringLiteral("/dl/Twice.mkv/");
        QCOMPARE(wait(addLinkToDownloads(*m_downloads, url, std::nullopt, std::nullopt)).status,
                 AddDownloadResult::added);
        m_service->clearRequests();
        bool checked = false;
        const AddDownloadResult again = wait(
            addLinkToDownloads(*m_downloads, url, std::nullopt, std::nullopt, [&checked] { checked = true; }));
        QCOMPARE(again.status, AddDownloadResult::alreadyListed);
        QCOMPARE(again.message, QStringLiteral("این ویدیو در لیست دانلود ها قرار دارد."));
        QVERIFY(!checked);
        QVERIFY(headFor(QStringLiteral("/dl/Twice.mkv/")).isEmpty());
    }

    void cleanupTestCase() { hostSelection() = {}; }
};

QTEST_MAIN(LinkAdderTest)
#include "link_adder_test.moc"
