// The picture loader against the stand-in service: the request it sends, the checks on the
// answers, one request for many views, connection reuse, the disk cache, the size bound, and
// which hosts get the gate pass and the client certificate.
#include "core/images/image_disk_cache.h"
#include "core/images/image_loader.h"
#include "core/network/host_selection.h"
#include "core/settings/app_settings.h"
#include "gateway_fixture.h"
#include "message_capture.h"
#include "scripted_tls_server.h"
#include "task_runner.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QScopeGuard>
#include <QSslCertificate>
#include <QTemporaryDir>
#include <QTest>

using namespace tavora::images;
using namespace tavora::net;
using namespace tavora::settings;

using namespace gatewaytest;
using testsupport::DevService;

namespace {

QByteArray jpegBytes(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

const QByteArray kSvg(
    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 8 8\"><rect width=\"8\" height=\"8\"/></svg>");

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class ImageServiceTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_media;
    QTemporaryDir m_cacheDir;
    std::unique_ptr<DevService> m_service;
    std::unique_ptr<ImageDiskCache> m_disk;
    std::unique_ptr<ImageLoader> m_loader;
    int m_runs = 0;

    QUrl picture(const QString& name) const { return QUrl(m_service->baseUrl() + QLatin1String("/images/") + name); }

    std::unique_ptr<ImageLoader> newLoader(ImageDiskCache* disk)
    {
        const ClientMaterial m = clientMaterial(QStringLiteral("client-2"));
        return std::make_unique<ImageLoader>(m_service->host(), m.chain, m.key, m.ca, disk);
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QString images = m_media.filePath(QStringLiteral("images"));
        QVERIFY(QDir().mkpath(images));
        QVERIFY(writeFile(images + "/poster.jpg", jpegBytes({30, 45}, Qt::blue)));
        for (int i = 0; i < 20; ++i)
            QVERIFY(
                writeFile(images + QStringLiteral("/many-%1.jpg").arg(i), jpegBytes({30, 45}, QColor(i * 10, 0, 0))));
        QVERIFY(writeFile(images + "/icon.svg", "\n  " + kSvg + "\n"));
        QVERIFY(writeFile(images + "/declared.svg", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + kSvg));
        QVERIFY(writeFile(images + "/upper.jpg", "<HTML><BODY>not a picture</BODY></HTML>"));
        QVERIFY(writeFile(images + "/spaced.jpg", " \r\n\t<html><body>sign in</body></html>"));

        DevService::Config config;
        config.gatePass = kGatePass;
        config.decoy = false;
        config.extraArguments = {QStringLiteral("--media"), m_media.path()};
        m_service = std::make_unique<DevService>(config);
        QVERIFY2(m_service->start(), qPrintable(m_service->errorString()));
        AppSettings settings;
        settings.gatePass = kGatePass;
        setAppSettings(settings);
    }

    void init()
    {
        m_service->clearFaults();
        m_service->clearRequests();
        m_service->resetStats();
        m_disk = std::make_unique<ImageDiskCache>(m_cacheDir.filePath(QStringLiteral("c%1").arg(++m_runs)), 50 << 20);
        m_loader = newLoader(m_disk.get());
    }

    void cleanup()
    {
        m_loader.reset();
        m_disk.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void loadsWithExactlyThreeHeaders()
    {
        const auto result = runTask(m_loader->load(picture(QStringLiteral("poster.jpg"))));
        QVERIFY(result.value);
        QCOMPARE(result.value->size(), QSize(30, 45));
        QVERIFY(m_loader->cached(picture(QStringLiteral("poster.jpg"))));
        const QJsonArray log = m_service->requests();
        QCOMPARE(log.size(), 1);
        QJsonObject headers = log.first().toObject().value(QStringLiteral("headers")).toObject();
        for (const char* added : {"host", "connection", "accept-encoding", "accept-language"})
            headers.remove(QLatin1String(added));
        QCOMPARE(headers,
                 (QJsonObject{{"user-agent", "tavora"}, {"x-gate-pass", kGatePass}, {"environment", "development"}}));
    }

    void failures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("svg");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message"); // what the failure text starts with
        const QString html = QStringLiteral("Server returned HTML instead of image! Check client certificate.");
        QTest::newRow("html page") << "poster.jpg" << false << "html" << html;
        QTest::newRow("white space then html") << "spaced.jpg" << false << "" << html;
        QTest::newRow("upper-case html decodes") << "upper.jpg" << false << ""
                                                 << "Image decoding failed";
        QTest::newRow("empty body") << "poster.jpg" << false << "empty"
                                    << "Image bytes are empty";
        QTest::newRow("missing raster") << "nothing.jpg" << false << ""
                                        << "Image decoding failed";
        QTest::newRow("svg with xml declaration") << "declared.svg" << true << ""
                                                  << "Invalid SVG content received from server";
        QTest::newRow("svg not found") << "nothing.svg" << true << ""
                                       << "HTTP 404";
        QTest::newRow("svg error status") << "icon.svg" << true << "status:500"
                                          << "HTTP 500";
        QTest::newRow("svg as html") << "icon.svg" << true << "html"
                                     << "Invalid SVG content received from server";
    }

    void failures()
    {
        QFETCH(QString, name);
        QFETCH(bool, svg);
        QFETCH(QString, fault);
        QFETCH(QString, message);
        if (!fault.isEmpty())
            QVERIFY(m_service->setFault(QLatin1String("/images/") + name, fault));
        MessageCapture capture;
        std::optional<ImageLoadError> error;
        if (svg)
            error = runTask(m_loader->loadSvg(picture(name))).errorAs<ImageLoadError>();
        else
            error = runTask(m_loader->load(picture(name))).errorAs<ImageLoadError>();
        QVERIFY(error);
        QVERIFY2(QString::fromUtf8(error->what()).startsWith(message), error->what());
        QVERIFY(!m_loader->cached(picture(name)) && !m_loader->cachedSvg(picture(name)));
        const QStringList lines = capture.takeLines();
        QCOMPARE(lines.size(), 1); // the console gets the reason once
        QVERIFY(lines.first().contains(message));
    }

    void svgText()
    {
        const auto result = runTask(m_loader->loadSvg(picture(QStringLiteral("icon.svg"))));
        QVERIFY(result.value);
        QCOMPARE(*result.value, kSvg);
        QCOMPARE(m_loader->cachedSvg(picture(QStringLiteral("icon.svg"))), std::optional<QByteArray>(kSvg));
    }

    // The raster loader uses the body whatever the status.
    void pictureWithErrorStatusStillDecodes()
    {
        const QByteArray jpeg = jpegBytes({12, 9}, Qt::green);
        ScriptedTlsServer server([&](const ScriptedTlsServer::Request&) {
            return ScriptedTlsServer::Answer{404, {{"Content-Type", "image/jpeg"}}, jpeg};
        });
        QVERIFY(server.listen());
        // The scripted server is the selected host here.
        const ClientMaterial m = clientMaterial(QStringLiteral("client-2"));
        ImageLoader loader(QStringLiteral("localhost:%1").arg(server.port()), m.chain, m.key, m.ca, nullptr);
        const auto result = runTask(loader.load(QUrl(QStringLiteral("https://localhost:%1/p.jpg").arg(server.port()))));
        QVERIFY(result.value);
        QCOMPARE(result.value->size(), QSize(12, 9));
    }

    void manyViewsOfOnePictureMakeOneRequest_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("success") << "";
        QTest::newRow("failure") << "html";
    }

    void manyViewsOfOnePictureMakeOneRequest()
    {
        QFETCH(QString, fault);
        // A slow answer, so that the three views ask while the first request is in flight.
        QVERIFY(m_service->setFault(QStringLiteral("/images/poster.jpg"), fault.isEmpty() ? "delay:200" : fault));
        const QUrl url = picture(QStringLiteral("poster.jpg"));
        auto a = m_loader->load(url);
        auto b = m_loader->load(url);
        auto c = m_loader->load(url);
        const auto ra = runTask(std::move(a));
        const auto rb = runTask(std::move(b));
        const auto rc = runTask(std::move(c));
        QCOMPARE(m_service->requests().size(), 1);
        QCOMPARE(m_loader->requestsSent(), 1);
        QCOMPARE(bool(ra.value), fault.isEmpty());
        QCOMPARE(bool(rb.value), fault.isEmpty());
        QCOMPARE(bool(rc.value), fault.isEmpty());
        if (fault.isEmpty())
            QCOMPARE(*ra.value, *rc.value);
    }

    void picturesShareConnections()
    {
        std::vector<QCoro::Task<QImage>> loads;
        for (int i = 0; i < 20; ++i)
            loads.push_back(m_loader->load(picture(QStringLiteral("many-%1.jpg").arg(i))));
        for (auto& load : loads)
            QVERIFY(runTask(std::move(load)).value);
        QCOMPARE(m_service->requests().size(), 20);
        const int connections = m_service->stats().value(QStringLiteral("tlsConnections")).toInt();
        QVERIFY2(connections >= 1 && connections <= 6, qPrintable(QString::number(connections)));
    }

    void diskCacheServesTheNextRun()
    {
        QVERIFY(runTask(m_loader->load(picture(QStringLiteral("poster.jpg")))).value);
        QVERIFY(runTask(m_loader->loadSvg(picture(QStringLiteral("icon.svg")))).value);
        m_disk->waitForIdle();
        QCOMPARE(QDir(m_disk->directory()).entryList(QDir::Files).size(), 2);

        auto next = newLoader(m_disk.get()); // as after a restart: nothing in memory
        QVERIFY(!next->cached(picture(QStringLiteral("poster.jpg"))));
        const auto raster = runTask(next->load(picture(QStringLiteral("poster.jpg"))));
        const auto svg = runTask(next->loadSvg(picture(QStringLiteral("icon.svg"))));
        QVERIFY(raster.value && svg.value);
        QCOMPARE(raster.value->size(), QSize(30, 45));
        QCOMPARE(*svg.value, kSvg);
        QCOMPARE(next->requestsSent(), 0);
        QCOMPARE(m_service->requests().size(), 2);

        // Another client certificate does not see these entries.
        const ClientMaterial other = clientMaterial(QStringLiteral("client-1"));
        ImageLoader foreign(m_service->host(), other.chain, other.key, other.ca, m_disk.get());
        QVERIFY(runTask(foreign.load(picture(QStringLiteral("poster.jpg")))).value);
        QCOMPARE(foreign.requestsSent(), 1);
    }

    void diskCacheStaysWithinItsSize()
    {
        QTemporaryDir dir;
        ImageDiskCache disk(dir.path(), 10'000);
        for (int i = 0; i < 12; ++i) {
            disk.write(QStringLiteral("k%1").arg(i), QByteArray(1500, char('a' + i)));
            disk.waitForIdle();
        }
        qint64 total = 0;
        for (const QFileInfo& info : QDir(dir.path()).entryInfoList(QDir::Files))
            total += info.size();
        QVERIFY2(total <= 10'000, qPrintable(QString::number(total)));
        // The newest entry survives; the oldest went first.
        QCOMPARE(*runTask(disk.read(QStringLiteral("k11"))).value, QByteArray(1500, char('a' + 11)));
        QVERIFY(!runTask(disk.read(QStringLiteral("k0"))).value->has_value());
    }

    // The certificate, the extra CA and the gate pass belong to the selected host: the same
    // server reached under another name gets a request as a browser would send it.
    void pictureElsewhereGetsNeitherGatePassNorCertificate()
    {
        const QByteArray jpeg = jpegBytes({8, 8}, Qt::green);
        ScriptedTlsServer server(
            [&](const ScriptedTlsServer::Request&) {
                return ScriptedTlsServer::Answer{200, {{"Content-Type", "image/jpeg"}}, jpeg};
            },
            true);
        QVERIFY(server.listen());
        const QString host = QStringLiteral("localhost:%1").arg(server.port());
        const ClientMaterial m = clientMaterial(QStringLiteral("client-2"));
        const QUrl elsewhere(QStringLiteral("https://127.0.0.1:%1/images/a.jpg").arg(server.port()));

        // Our CA is only the selected host's extra CA: another host signed by it is not trusted.
        {
            ImageLoader loader(host, m.chain, m.key, m.ca, nullptr);
            MessageCapture capture;
            QVERIFY(runTask(loader.load(elsewhere)).errorAs<ImageLoadError>());
            QVERIFY(server.requests().isEmpty());
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // Trusted by the system (as a public host is), it is fetched without the secrets.
        const QSslConfiguration systemTls = QSslConfiguration::defaultConfiguration();
        QSslConfiguration trusting = systemTls;
        trusting.addCaCertificates(QSslCertificate::fromData(testsupport::readPem(QStringLiteral("ca.pem"))));
        QSslConfiguration::setDefaultConfiguration(trusting);
        const auto restore = qScopeGuard([&] { QSslConfiguration::setDefaultConfiguration(systemTls); });
        ImageLoader loader(host, m.chain, m.key, m.ca, nullptr);
        QVERIFY(runTask(loader.load(elsewhere)).value);
        QVERIFY(runTask(loader.load(QUrl(QStringLiteral("https://%1/images/b.jpg").arg(host)))).value);
        QCOMPARE(server.requests().size(), 2);
        const auto& away = server.requests().at(0);
        QCOMPARE(away.target, QByteArray("/images/a.jpg"));
        QVERIFY(!away.headers.contains("x-gate-pass"));
        QVERIFY(!away.clientCertificate);
        QCOMPARE(away.headers.value("user-agent"), QByteArray("tavora"));
        const auto& home = server.requests().at(1);
        QCOMPARE(home.headers.value("x-gate-pass"), kGatePass.toUtf8());
        QVERIFY(home.clientCertificate);
    }

    // A picture answer is read up to 24 MB, announced or not, then the transfer is cut.
    void oversizedPictureIsCut_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("with a length") << "huge:100000000";
        QTest::newRow("chunked") << "huge-chunked:100000000";
    }

    void oversizedPictureIsCut()
    {
        QFETCH(QString, fault);
        QVERIFY(m_service->setFault(QStringLiteral("/images/big.jpg"), fault));
        MessageCapture capture;
        const auto result = runTask(m_loader->load(picture(QStringLiteral("big.jpg"))));
        const auto error = result.errorAs<ImageLoadError>();
        QVERIFY(error);
        QVERIFY2(QString::fromUtf8(error->what()).contains(QLatin1String("larger than 25165824 bytes")), error->what());
        // The next picture goes through as usual.
        QVERIFY(runTask(m_loader->load(picture(QStringLiteral("poster.jpg")))).value);
    }

    // The console line names host and path only.
    void failureLineHasNoQuery()
    {
        MessageCapture capture;
        const QUrl url(picture(QStringLiteral("missing.jpg?token=S3CRET")));
        QVERIFY(runTask(m_loader->load(url)).errorAs<ImageLoadError>());
        const QString lines = capture.takeLines().join(QLatin1Char('\n'));
        QVERIFY2(lines.contains(QLatin1String("picture localhost:") + QString::number(m_service->httpsPort()) +
                                QLatin1String("/images/missing.jpg: ")),
                 qPrintable(lines));
        QVERIFY(!lines.contains(QLatin1String("S3CRET")));
    }

    void withoutASelectedHostEveryLoadFails()
    {
        hostSelection() = HostSelection{};
        MessageCapture capture;
        const auto result = runTask(ImageLoader::forCurrentHost().load(picture(QStringLiteral("poster.jpg"))));
        QVERIFY(result.errorAs<ImageLoadError>());
        QCOMPARE(m_service->requests().size(), 0);

        const ClientMaterial m = clientMaterial(QStringLiteral("client-2"));
        hostSelection() = HostSelection{m_service->host(), m.chain, m.key, m.ca};
        QVERIFY(&ImageLoader::forCurrentHost() == &ImageLoader::forCurrentHost());
    }
};

QTEST_GUILESS_MAIN(ImageServiceTest)
#include "image_service_test.moc"
