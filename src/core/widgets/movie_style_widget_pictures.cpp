/*
 * Paints pictures that are loaded by address, without waiting for the load. A paint looks first
 * for a pixmap already scaled to its box, then for the picture in the loader's cache, and only
 * then requests it. The load ends in arrived() or failed(), and both ask the host for a repaint,
 * which goes through the same lookup again. A failed address gets the fallback picture instead of
 * another load.
 */
#include "core/widgets/movie_style_widget_pictures.h"

#include "config/app_colors.h"
#include "core/images/image_loader.h"
#include "core/widgets/asset_paths.h"

#include <QCoroTask>
#include <QDebug>
#include <QPainter>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// The loaded data is dropped here, because the next paint reads it from the loader's cache. The
// owner is a QPointer since it may be destroyed during the wait, and then neither callback runs.
// The parameters are taken by value so that they live on in the coroutine's frame.
QCoro::Task<> fetchPicture(QPointer<CardPictures> owner, QUrl url, bool vector,
                           void (*onImage)(CardPictures*, const QString&, const QImage&),
                           void (*onFailure)(CardPictures*, const QString&))
{
    try {
        if (vector) {
            QCoro::Task<QByteArray> pending = ImageLoader::forCurrentHost().loadSvg(url);
            QByteArray svg = co_await pending;
            Q_UNUSED(svg);
        } else {
            QCoro::Task<QImage> pending = ImageLoader::forCurrentHost().load(url);
            QImage image = co_await pending;
            Q_UNUSED(image);
        }
        if (owner)
            onImage(owner, url.toString(), QImage());
    } catch (const std::exception&) {
        if (owner)
            onFailure(owner, url.toString());
    }
}

// The key holds what the scaled pixels depend on, so a resized box or a screen with another pixel
// ratio gets its own entry instead of a stretched old one.
QString scaledKey(const QString& address, const QSize& size, BoxFit fit, qreal dpr)
{
    return address + u'|' + QString::number(size.width()) + u'x' + QString::number(size.height())
        + u'|' + QString::number(int(fit)) + u'|' + QString::number(dpr);
}

} // namespace

// The limit is in KiB, the unit of the costs given at each insert, so the cache holds up to 48 MiB
// of pixmaps.
CardPictures::CardPictures(QWidget* host)
    : QObject(host)
    , m_host(host)
    , m_scaled(48 * 1024)
{
}

void CardPictures::paint(QPainter& painter, const QString& address, const QRectF& box, BoxFit fit,
                         qreal radius)
{
    const QSize size = box.size().toSize();
    if (size.isEmpty())
        return;
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QUrl url(address);
    const bool usable = !address.isEmpty() && url.isValid();

    if (!usable || m_failed.contains(address)) {
        paintFailure(painter, box, radius);
        return;
    }

    const QString key = scaledKey(address, size, fit, dpr);
    if (QPixmap* ready = m_scaled.object(key)) {
        paintFitted(painter, *ready, box, BoxFit::fill, radius);
        return;
    }
    if (const auto image = ImageLoader::forCurrentHost().cached(url)) {
        auto* pixmap = new QPixmap(fitPixmap(*image, size, fit, dpr));
        // Four bytes a pixel, in KiB: 300 × 450 pixels cost 527. The qint64 keeps the product from
        // overflowing, and a tiny pixmap still costs 1.
        const int cost = qMax(1, int(qint64(pixmap->width()) * pixmap->height() * 4 / 1024));
        // Drawn before the insert, because QCache takes ownership and at once deletes an object
        // that costs more than the whole limit.
        paintFitted(painter, *pixmap, box, BoxFit::fill, radius);
        m_scaled.insert(key, pixmap, cost);
        return;
    }
    paintFitted(painter, fittedAssetPixmap(AssetPaths::placeholder, size, fit, dpr), box, fit, radius);
    request(address);
}

void CardPictures::paintVector(QPainter& painter, const QString& address, const QRectF& box, qreal radius)
{
    const QSize size = box.size().toSize();
    const QUrl url(address);
    if (size.isEmpty())
        return;
    if (address.isEmpty() || !url.isValid() || m_failed.contains(address)) {
        paintFailure(painter, box, radius);
        return;
    }
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // The prefix keeps vector entries apart from those paint() stores for the same address.
    const QString key = u"svg|"_s + scaledKey(address, size, BoxFit::contain, dpr);
    QPixmap* ready = m_scaled.object(key);
    if (!ready) {
        const auto svg = ImageLoader::forCurrentHost().cachedSvg(url);
        if (!svg) {
            // Unlike paint(), this draws no placeholder: the box stays untouched until the load
            // has ended.
            request(address, true);
            return;
        }
        ready = new QPixmap(svgPixmapFromData(*svg, box.size(), dpr));
        const int cost = qMax(1, int(qint64(ready->width()) * ready->height() * 4 / 1024));
        // This copy shares the pixels and stays valid even if the insert deletes the original.
        const QPixmap drawn = *ready;
        m_scaled.insert(key, ready, cost);
        paintFitted(painter, drawn, box, BoxFit::fill, radius);
        return;
    }
    paintFitted(painter, *ready, box, BoxFit::fill, radius);
}

void CardPictures::paintPortrait(QPainter& painter, const QString& address, const QRectF& box)
{
    // Half the shorter side turns a square box into a circle: 80 × 80 gives a radius of 40.
    const qreal radius = qMin(box.width(), box.height()) / 2.0;
    if (address.contains(u".svg"_s))
        paintVector(painter, address, box, radius);
    else
        paint(painter, address, box, BoxFit::cover, radius);
}

void CardPictures::paintFailure(QPainter& painter, const QRectF& box, qreal radius)
{
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(roundedRectPath(box, radius), AppColors::grey53);
    paintFitted(painter, fittedAssetPixmap(AssetPaths::logo, box.size().toSize(), BoxFit::contain, dpr),
                box, BoxFit::contain, radius);
    painter.restore();
}

void CardPictures::request(const QString& address, bool vector)
{
    if (m_requested.contains(address))
        return;
    // Marked before the fetch, since the coroutine starts at once and arrived() must find the mark
    // to remove it. Repaints during the load then stop at the check above.
    m_requested.insert(address);
    fetchPicture(QPointer<CardPictures>(this), QUrl(address), vector,
                 [](CardPictures* self, const QString& a, const QImage& i) { self->arrived(a, i); },
                 [](CardPictures* self, const QString& a) { self->failed(a); });
}

void CardPictures::arrived(const QString& address, const QImage&)
{
    // The loader keeps the picture in memory; the next paint scales it. Should the loader have
    // dropped it by then, that paint asks again (its disk cache answers).
    m_requested.remove(address);
    if (m_host)
        m_host->update();
}

void CardPictures::failed(const QString& address)
{
    m_failed.insert(address);
    if (m_host)
        m_host->update();
}
