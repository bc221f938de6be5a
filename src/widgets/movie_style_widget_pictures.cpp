/*
 * Paints pictures by address and fetches those it lacks. A paint looks first for a fitted pixmap
 * in m_scaled, then for the source in the loader's cache or, for raster pictures, in m_arrived,
 * and fits and stores what it finds. Failing that, request() starts a coroutine whose answer comes
 * back through arrived() or failed(); both ask the host to repaint, and the next paint looks
 * again. Addresses in m_failed get the failure box and no further request.
 */
#include "widgets/movie_style_widget_pictures.h"

#include "core/images/image_loader.h"
#include "core/style/app_colors.h"
#include "widgets/asset_paths.h"

#include <QCoroTask>
#include <QDebug>
#include <QPainter>
#include <QUrl>

using namespace tavora::images;
using namespace tavora::style;

namespace tavora::widgets {

using namespace Qt::StringLiterals;

namespace {

constexpr int kMinimumScaledKb = 2 * 1024;
constexpr int kHostAreasKept = 3;

// The arguments come by value because the coroutine outlives the paint that started it. The host,
// and the owner with it, may be deleted during co_await, hence the QPointer test afterwards.
QCoro::Task<> fetchPicture(QPointer<CardPictures> owner, QUrl url, QSize cover, bool vector,
                           void (*onImage)(CardPictures*, const QString&, const QImage&),
                           void (*onFailure)(CardPictures*, const QString&))
{
    try {
        QImage image;
        if (vector) {
            QCoro::Task<QByteArray> pending = ImageLoader::forCurrentHost().loadSvg(url);
            QByteArray svg = co_await pending;
            // The text itself is not passed on: paintVector() reads it from the loader through
            // cachedSvg(), and the null image serves as a bare signal.
            Q_UNUSED(svg);
        } else {
            QCoro::Task<QImage> pending = ImageLoader::forCurrentHost().load(url, cover);
            image = co_await pending;
        }
        if (owner)
            onImage(owner, url.toString(), image);
    } catch (const std::exception&) {
        if (owner)
            onFailure(owner, url.toString());
    }
}

// Size, fit and pixel ratio are all part of the key: one picture at 120x180 takes two entries if
// it is painted at ratio 1 and at ratio 2.
QString scaledKey(const QString& address, const QSize& size, BoxFit fit, qreal dpr)
{
    return address + u'|' + QString::number(size.width()) + u'x' + QString::number(size.height()) + u'|' +
           QString::number(int(fit)) + u'|' + QString::number(dpr);
}

} // namespace

CardPictures::CardPictures(QWidget* host)
    : QObject(host)
    , m_host(host)
    , m_arrived(kMinimumScaledKb)
    , m_scaled(kMinimumScaledKb)
{
}

void CardPictures::updateBudget()
{
    if (!m_host)
        return;
    const qreal dpr = m_host->devicePixelRatioF();
    // Four bytes a pixel: a 1920x1080 host at ratio 1 takes 8294400 bytes, and three such areas
    // make 24300 KB. A small host keeps the minimum of 2048 KB.
    const qint64 hostBytes = qint64(m_host->width() * dpr) * qint64(m_host->height() * dpr) * 4;
    const int budgetKb = qMax(kMinimumScaledKb, int(hostBytes * kHostAreasKept / 1024));
    m_scaled.setMaxCost(budgetKb);
    m_arrived.setMaxCost(budgetKb);
}

void CardPictures::paint(QPainter& painter, const QString& address, const QRectF& box, BoxFit fit, qreal radius)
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
        // The pixmap was already fitted to this size, so fill draws it as it is.
        paintFitted(painter, *ready, box, BoxFit::fill, radius);
        return;
    }
    const QSize cover = (QSizeF(size) * dpr).toSize();
    std::optional<QImage> image = ImageLoader::forCurrentHost().cached(url, cover);
    if (!image) {
        if (const QImage* waiting = m_arrived.object(address))
            image = *waiting;
    }
    if (image) {
        // The local image shares the pixels and keeps them alive, so the waiting entry can go.
        m_arrived.remove(address);
        updateBudget();
        const QPixmap fitted = fitPixmap(*image, size, fit, dpr);
        paintFitted(painter, fitted, box, BoxFit::fill, radius);
        const int cost = qMax(1, int(qint64(fitted.width()) * fitted.height() * 4 / 1024));
        m_scaled.insert(key, new QPixmap(fitted), cost);
        return;
    }
    paintFitted(painter, fittedAssetPixmap(AssetPaths::placeholder, size, fit, dpr), box, fit, radius);
    request(address, cover);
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
    // The prefix keeps a rendered vector picture apart from a raster one under the same address.
    const QString key = u"svg|"_s + scaledKey(address, size, BoxFit::contain, dpr);
    QPixmap* ready = m_scaled.object(key);
    if (!ready) {
        const auto svg = ImageLoader::forCurrentHost().cachedSvg(url);
        if (!svg) {
            // Nothing is drawn in this pass; the answer brings a repaint of the host.
            request(address, QSize(), true);
            return;
        }
        updateBudget();
        const QPixmap drawn = svgPixmapFromData(*svg, box.size(), dpr);
        const int cost = qMax(1, int(qint64(drawn.width()) * drawn.height() * 4 / 1024));
        m_scaled.insert(key, new QPixmap(drawn), cost);
        // The local pixmap is painted, not the cached one: QCache deletes an entry at once when
        // its cost exceeds the limit.
        paintFitted(painter, drawn, box, BoxFit::fill, radius);
        return;
    }
    paintFitted(painter, *ready, box, BoxFit::fill, radius);
}

void CardPictures::paintPortrait(QPainter& painter, const QString& address, const QRectF& box)
{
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
    paintFitted(painter, fittedAssetPixmap(AssetPaths::logo, box.size().toSize(), BoxFit::contain, dpr), box,
                BoxFit::contain, radius);
    painter.restore();
}

void CardPictures::request(const QString& address, QSize cover, bool vector)
{
    // Repaints come often while a picture is on its way; the set keeps them from starting the same
    // fetch again.
    if (m_requested.contains(address))
        return;
    m_requested.insert(address);
    updateBudget();
    // The lambdas are written inside a member function, so they may call the private arrived() and
    // failed(), which fetchPicture() cannot.
    fetchPicture(
        QPointer<CardPictures>(this), QUrl(address), cover, vector,
        [](CardPictures* self, const QString& a, const QImage& i) { self->arrived(a, i); },
        [](CardPictures* self, const QString& a) { self->failed(a); });
}

void CardPictures::arrived(const QString& address, const QImage& image)
{
    // The next paint fits the picture to its box. Raster pictures wait here for it, since the
    // loader may let them go first; vector ones are rendered from the loader's text.
    m_requested.remove(address);
    // The image is null for a vector picture, which needs only the repaint below.
    if (!image.isNull())
        m_arrived.insert(address, new QImage(image), qMax(1, int(image.sizeInBytes() / 1024)));
    if (m_host)
        m_host->update();
}

void CardPictures::failed(const QString& address)
{
    m_failed.insert(address);
    if (m_host)
        m_host->update();
}

} // namespace tavora::widgets
