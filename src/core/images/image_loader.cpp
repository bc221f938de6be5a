/*
 * Loads pictures for the UI, giving raster ones decoded and SVG ones as checked text. A request
 * tries the memory cache, then joins a running load with the same key, then tries the disk cache
 * and last the network. Results are kept in memory on the way back, and network bodies reach the
 * disk only after passing their checks. Failures travel as text inside Outcome until load or
 * loadSvg throws them as ImageLoadError. The tables have no lock, so a loader must be used from
 * one thread.
 */
#include "core/images/image_loader.h"

#include "core/images/image_checks.h"
#include "core/images/image_decode.h"
#include "core/images/image_disk_cache.h"
#include "core/network/gateway_failure.h"
#include "core/network/host_selection.h"
#include "core/network/http_transport.h"
#include "core/network/log_text.h"
#include "core/network/tls_config.h"
#include "core/settings/app_settings.h"

#include <QCoroFuture>
#include <QDebug>
#include <QGuiApplication>
#include <QPromise>
#include <QScreen>

#include <map>
#include <tuple>

using namespace tavora::net;
using namespace tavora::settings;

namespace tavora::images {

namespace {

constexpr int kMemorySvgKb = 8 * 1024;
constexpr int kScreensKept = 4;
constexpr int kMinimumImagesKb = 32 * 1024;
constexpr int kTransferTimeoutMs = 30'000; // a stalled picture must not hold a connection forever
constexpr int kMaxRedirects = 5;

int costKb(qsizetype bytes)
{
    // Costs are in kilobytes to match the budgets. The added one keeps small entries from being
    // free: 100 bytes cost 1, and 1,536 bytes cost 2.
    return int(bytes / 1024) + 1;
}

QString addressOf(const QUrl& url)
{
    return url.toString(QUrl::FullyEncoded);
}

// Decoded pictures kept in memory: what fills the screen a few times over, so scrolling back
// finds its pictures, while a long listing does not keep every poster it ever showed.
int memoryBudgetKb()
{
    qint64 screenBytes = 0;
    // Without a GUI application there is no screen to ask, and the minimum budget applies.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            // Counts physical pixels at four bytes each. A 1920x1080 screen at ratio 1 gives
            // 32,400 KB for four screens, so the 32,768 KB minimum wins; at ratio 2 it gives
            // 129,600 KB.
            const QSizeF pixels = QSizeF(screen->size()) * screen->devicePixelRatio();
            screenBytes = qint64(pixels.width() * pixels.height() * 4);
        }
    }
    return qMax(kMinimumImagesKb, int(screenBytes * kScreensKept / 1024));
}

// Tells whether a kept picture can serve a request for the given box. A whole picture serves any
// box, as no larger version exists. A reduced one must reach both sides: 300x450 serves 200x300
// but not 320x400. An empty box asks for the whole picture, which a reduced one can't satisfy.
bool covers(const QImage& image, bool whole, QSize cover)
{
    if (whole)
        return true;
    return !cover.isEmpty() && image.width() >= cover.width() && image.height() >= cover.height();
}

QString sizeKey(QSize cover)
{
    return cover.isEmpty() ? QStringLiteral("whole") : QStringLiteral("%1x%2").arg(cover.width()).arg(cover.height());
}

// The gate pass goes only to the service host itself; the transport also strips it from any
// other address a redirect leads to.
RawRequest pictureRequest(const QUrl& url, const QString& serviceHost)
{
    RawRequest request;
    request.method = "GET";
    request.url = url;
    request.headers = {{"User-Agent", "tavora"}};
    // The pass is read from the settings for each request, so a changed value applies from the
    // next picture on.
    if (isServiceOrigin(url, serviceHost))
        request.headers.push_back({"x-gate-pass", appSettings().gatePass.toUtf8()});
    request.headers.push_back({"Environment", "development"});
    request.transferTimeoutMs = kTransferTimeoutMs;
    request.maxRedirects = kMaxRedirects;
    request.maxBodyBytes = ImageLoader::maxPictureBytes;
    return request;
}

// The failure of a request that brought no usable body, or nothing when it did.
std::optional<QString> transferProblem(const RawReply& reply)
{
    // Tested ahead of the status, so an oversized body is refused even when a status arrived with
    // it.
    if (reply.tooLarge)
        return QStringLiteral("the picture is larger than %1 bytes").arg(ImageLoader::maxPictureBytes);
    // Any status at all passes here. Raster loading then ignores its value, while checkSvgAnswer
    // insists on 200.
    if (reply.status)
        return std::nullopt;
    return reply.errorText.isEmpty() ? QStringLiteral("the picture request failed")
                                     : scrubAddress(reply.errorText, reply.finalUrl);
}

} // namespace

// Missing or unusable certificates don't make construction fail: the loader gets a broken
// transport that carries the reason, and its memory and disk lookups still work. The disk cache
// may be null, which turns disk storage off; a given one is not deleted here and must outlive the
// loader.
ImageLoader::ImageLoader(QString serviceHost, QString certificateChain, QString privateKey, QString caCertificate,
                         ImageDiskCache* disk)
    : m_serviceHost(std::move(serviceHost))
    , m_certificateChain(std::move(certificateChain))
    , m_privateKey(std::move(privateKey))
    , m_disk(disk)
    , m_images(memoryBudgetKb())
    , m_svgs(kMemorySvgKb)
{
    if (m_certificateChain.isEmpty() || m_privateKey.isEmpty()) {
        m_transport = HttpTransport::broken(QStringLiteral("no service host is selected (no client certificate)"));
        return;
    }
    try {
        m_transport = std::make_shared<HttpTransport>(
            clientTlsConfiguration(m_certificateChain, m_privateKey, caCertificate),
            [host = m_serviceHost] { return host; });
    } catch (const CertificateError& error) {
        m_transport = HttpTransport::broken(QString::fromUtf8(error.what()));
    }
}

ImageLoader::~ImageLoader() = default;

ImageLoader& ImageLoader::forCurrentHost()
{
    // Entries are never erased, so a returned reference stays valid while the program runs, and
    // going back to an earlier host finds its pictures still in memory. All four values form the
    // key, so a new certificate for the same domain gets a new loader.
    static std::map<std::tuple<QString, QString, QString, QString>, std::unique_ptr<ImageLoader>> loaders;
    const HostSelection& host = hostSelection();
    auto key = std::make_tuple(host.domain, host.certificateChain, host.privateKey, host.caCertificate);
    auto it = loaders.find(key);
    if (it == loaders.end())
        it = loaders
                 .emplace(key, std::make_unique<ImageLoader>(host.domain, host.certificateChain, host.privateKey,
                                                             host.caCertificate, &ImageDiskCache::shared()))
                 .first;
    return *it->second;
}

std::optional<QImage> ImageLoader::cached(const QUrl& url, QSize cover) const
{
    // The pointer belongs to the cache and may dangle after the next insert or clear, so callers
    // receive a QImage copy, which shares its pixels.
    const Kept* kept = m_images.object(addressOf(url));
    if (kept && covers(kept->image, kept->whole, cover))
        return kept->image;
    return std::nullopt;
}

std::optional<QByteArray> ImageLoader::cachedSvg(const QUrl& url) const
{
    if (const QByteArray* svg = m_svgs.object(addressOf(url)))
        return *svg;
    return std::nullopt;
}

void ImageLoader::clearMemory()
{
    m_images.clear();
    m_svgs.clear();
}

QCoro::Task<QImage> ImageLoader::load(QUrl url, QSize cover)
{
    if (auto hit = cached(url, cover))
        co_return *hit;
    Outcome outcome = co_await shared(Kind::Raster, std::move(url), cover);
    if (!outcome.error.isEmpty())
        throw ImageLoadError(outcome.error.toStdString());
    co_return outcome.image;
}

QCoro::Task<QByteArray> ImageLoader::loadSvg(QUrl url)
{
    if (auto hit = cachedSvg(url))
        co_return *hit;
    Outcome outcome = co_await shared(Kind::Svg, std::move(url), QSize());
    if (!outcome.error.isEmpty())
        throw ImageLoadError(outcome.error.toStdString());
    co_return outcome.svg;
}

// One load per picture: a second request for a picture in flight waits for the first.
QCoro::Task<ImageLoader::Outcome> ImageLoader::shared(Kind kind, QUrl url, QSize cover)
{
    const QString address = addressOf(url);
    // The size is part of a raster key, so "200x300" and "whole" requests for one picture load
    // separately. An SVG is kept as text and needs no size.
    const QString key = (kind == Kind::Svg ? QStringLiteral("svg") : QStringLiteral("raster ") + sizeKey(cover)) +
                        u' ' + address;
    if (auto it = m_inFlight.constFind(key); it != m_inFlight.constEnd()) {
        // Copied out of the table because the first request removes its entry while this one is
        // still waiting, which would leave the iterator invalid.
        QFuture<Outcome> pending = *it;
        Outcome waited = co_await pending;
        co_return waited;
    }

    QPromise<Outcome> promise;
    // Must happen before the first co_await: requests that arrive while this coroutine is
    // suspended find the entry and wait on it.
    m_inFlight.insert(key, promise.future());
    promise.start();
    QUrl target = url;
    Outcome outcome = co_await produce(kind, std::move(target), cover);
    // Removed before the result is published, so a waiter that asks again on resuming doesn't join
    // a load that is already over. Failures are not remembered, and the next request tries afresh.
    m_inFlight.remove(key);

    if (!outcome.error.isEmpty()) {
        const QString line = QLatin1String("picture ") + logAddress(url) + QLatin1String(": ") + outcome.error;
        qWarning().noquote() << line;
    } else if (kind == Kind::Raster) {
        keep(address, outcome);
    } else {
        m_svgs.insert(address, new QByteArray(outcome.svg), costKb(outcome.svg.size()));
    }
    // Published only after the memory caches are filled, so waiters that look there on resuming
    // can find the picture.
    promise.addResult(outcome);
    promise.finish();
    co_return outcome;
}

// One decoded size per picture: the larger one stays, so a picture shown small and large is
// held once, at the large size.
void ImageLoader::keep(const QString& address, const Outcome& outcome)
{
    const Kept* kept = m_images.object(address);
    // Comparing widths is enough because reduced sizes keep the proportions: a 400-pixel-wide
    // version replaces one of 200, but not the reverse.
    if (kept && (kept->whole || kept->image.width() >= outcome.image.width()))
        return;
    // The cache owns the new object and deletes it at once if its cost exceeds the whole budget;
    // the caller still has its own image in the outcome.
    m_images.insert(address, new Kept{outcome.image, outcome.whole}, costKb(outcome.image.sizeInBytes()));
}

QCoro::Task<ImageLoader::Outcome> ImageLoader::produce(Kind kind, QUrl url, QSize cover)
{
    // The certificate and key are part of the name, so a picture stored under one client identity
    // is not found under another.
    QString diskKey = ImageDiskCache::keyFor(kind == Kind::Svg ? QStringLiteral("svg") : QStringLiteral("raster"),
                                             addressOf(url), m_certificateChain, m_privateKey);
    // No co_await inside a conditional expression: GCC 12 destroys its result too early.
    Outcome outcome;
    if (kind == Kind::Svg)
        outcome = co_await fetchSvg(std::move(url), std::move(diskKey));
    else
        outcome = co_await fetchRaster(std::move(url), std::move(diskKey), cover);
    co_return outcome;
}

QCoro::Task<ImageLoader::Outcome> ImageLoader::fetchRaster(QUrl url, QString diskKey, QSize cover)
{
    Outcome outcome;
    if (m_disk) {
        std::optional<QByteArray> stored = co_await m_disk->read(diskKey);
        if (stored) {
            // The disk holds the original body, not the reduced image, so a stored file can be
            // decoded for whatever size is asked.
            DecodedImage decoded = co_await decodeRaster(std::move(*stored), cover);
            if (decoded.error.isEmpty()) {
                outcome.image = std::move(decoded.image);
                outcome.whole = decoded.whole;
                co_return outcome;
            }
            // A stored file that no longer decodes is dropped, and the load goes on to the network
            // as if nothing had been stored.
            m_disk->remove(diskKey);
        }
    }

    auto transport = m_transport;
    // Counts requests handed to the transport; pictures answered from memory or disk don't change
    // it.
    ++m_requestsSent;
    RawRequest request = pictureRequest(url, m_serviceHost);
    RawReply reply = co_await transport->send(std::move(request));
    if (const auto problem = transferProblem(reply)) {
        outcome.error = *problem;
        co_return outcome;
    }
    // The body counts whatever the status: the service sends some pictures with an error code.
    if (const auto problem = rasterBodyProblem(reply.body)) {
        outcome.error = *problem;
        co_return outcome;
    }
    // The copy is moved into the worker, while reply.body stays intact for the disk write below.
    QByteArray body = reply.body;
    DecodedImage decoded = co_await decodeRaster(std::move(body), cover);
    if (!decoded.error.isEmpty()) {
        outcome.error = decoded.error;
        co_return outcome;
    }
    // Comes after the decode so that a body that can't be decoded is not stored. The write is
    // queued and doesn't delay the picture.
    if (m_disk)
        m_disk->write(diskKey, reply.body);
    outcome.image = std::move(decoded.image);
    outcome.whole = decoded.whole;
    co_return outcome;
}

QCoro::Task<ImageLoader::Outcome> ImageLoader::fetchSvg(QUrl url, QString diskKey)
{
    Outcome outcome;
    if (m_disk) {
        std::optional<QByteArray> stored = co_await m_disk->read(diskKey);
        if (stored) {
            // Used without a second check, because only text that passed checkSvgAnswer is written
            // under this key.
            outcome.svg = std::move(*stored);
            co_return outcome;
        }
    }

    auto transport = m_transport;
    ++m_requestsSent;
    RawRequest request = pictureRequest(url, m_serviceHost);
    RawReply reply = co_await transport->send(std::move(request));
    if (const auto problem = transferProblem(reply)) {
        outcome.error = *problem;
        co_return outcome;
    }
    // Reading the status is valid here because transferProblem has already returned a failure for
    // a reply without one.
    const SvgCheck check = checkSvgAnswer(*reply.status, reply.body);
    if (!check.error.isEmpty()) {
        outcome.error = check.error;
        co_return outcome;
    }
    // The trimmed text is kept, not the raw body, so memory and disk hold the same bytes starting
    // with "<svg".
    outcome.svg = check.text.toUtf8();
    if (m_disk)
        m_disk->write(diskKey, outcome.svg);
    co_return outcome;
}

} // namespace tavora::images
