// Loads 60 posters from the stand-in service twice: through the picture loader (one
// connection pool per certificate) and through a new client per picture, and prints the TLS
// connections the service accepted and the wall time of each. Run it with TAVORA_TEST_CERTS
// (or .local/certs) and TAVORA_DEV_SERVICE set, as the test command does.
#include "core/images/image_decode.h"
#include "core/images/image_loader.h"
#include "core/network/http_transport.h"
#include "core/network/tls_config.h"
#include "core/settings/app_settings.h"
#include "support/dev_service.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cstdio>

using namespace tavora::images;
using namespace tavora::net;
using namespace tavora::settings;

namespace {

constexpr int kPosters = 60;

QString pem(const QString& name)
{
    return QString::fromUtf8(testsupport::readPem(name));
}

// Runs `start` for every poster at once (as a screen of cards does) and waits for all.
template <class Start> void loadAll(Start start)
{
    QEventLoop loop;
    int left = kPosters;
    for (int i = 0; i < kPosters; ++i) {
        QCoro::connect(start(i), &loop, [&](auto&&...) {
            if (--left == 0)
                loop.quit();
        });
    }
    if (left > 0)
        loop.exec();
}

QCoro::Task<int> oneClientPerPicture(QUrl url, QSslConfiguration tls)
{
    // A new client with its own TLS context for each picture, as a loader without a pool does.
    const QString host = url.port() > 0 ? QStringLiteral("%1:%2").arg(url.host()).arg(url.port()) : url.host();
    auto transport = std::make_shared<HttpTransport>(tls, [host] { return host; });
    RawRequest request;
    request.url = url;
    request.headers = {
        {"User-Agent", "tavora"}, {"x-gate-pass", appSettings().gatePass.toUtf8()}, {"Environment", "development"}};
    RawReply reply = co_await transport->send(std::move(request));
    DecodedImage decoded = co_await decodeRaster(std::move(reply.body));
    co_return decoded.image.width();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir media;
    QDir().mkpath(media.filePath(QStringLiteral("images")));
    for (int i = 0; i < kPosters; ++i) {
        QImage poster(300, 450, QImage::Format_RGB32);
        poster.fill(QColor::fromHsv(i * 6, 200, 200));
        poster.save(media.filePath(QStringLiteral("images/poster-%1.jpg").arg(i)), "JPEG", 85);
    }
    testsupport::DevService::Config config;
    config.decoy = false;
    config.extraArguments = {QStringLiteral("--media"), media.path()};
    testsupport::DevService service(config);
    if (!service.start()) {
        std::fprintf(stderr, "service did not start: %s\n", qPrintable(service.errorString()));
        return 1;
    }
    const QString key = pem(QStringLiteral("client-2.key"));
    const QString chain = pem(QStringLiteral("client-2.pem")) + key;
    const QString ca = pem(QStringLiteral("ca.pem"));
    auto url = [&](int i) { return QUrl(service.baseUrl() + QStringLiteral("/images/poster-%1.jpg").arg(i)); };

    struct Figures {
        qint64 ms;
        int connections;
    };
    auto measure = [&](auto run) {
        service.resetStats();
        QElapsedTimer timer;
        timer.start();
        run();
        const qint64 ms = timer.elapsed();
        return Figures{ms, service.stats().value(QStringLiteral("tlsConnections")).toInt()};
    };

    ImageLoader loader(service.host(), chain, key, ca, nullptr); // no disk cache: every poster comes from the network
    const Figures pooled = measure([&] { loadAll([&](int i) { return loader.load(url(i)); }); });
    const QSslConfiguration tls = clientTlsConfiguration(chain, key, ca);
    const Figures perPicture = measure([&] { loadAll([&](int i) { return oneClientPerPicture(url(i), tls); }); });

    std::printf("%d posters (300x450 JPEG) over TLS with a client certificate\n", kPosters);
    std::printf("  picture loader (one pool):  %3d TLS connections, %5lld ms\n", pooled.connections, pooled.ms);
    std::printf("  new client per picture:     %3d TLS connections, %5lld ms\n", perPicture.connections, perPicture.ms);
    std::printf("  ratio: %.1fx fewer connections, %.2fx the time\n",
                double(perPicture.connections) / std::max(1, pooled.connections),
                double(pooled.ms) / std::max<qint64>(1, perPicture.ms));
    return 0;
}
