/*
 * Paints pictures and chevrons, and turns compiled-in rasters, SVGs and in-memory images into
 * pixmaps sized for a box and a screen ratio. fittedRect() holds the fit arithmetic both for
 * direct painting and for pixmaps scaled in advance. Asset paths pass through assetPath() before
 * they become cache keys, so "assets/x" and ":/assets/x" share one entry. The pixmap cache is
 * shared by three kinds of entry, kept apart by the prefixes "asset|", "svg|" and "fitted|".
 * Parsed SVGs live in a separate map that has no lock, so these functions belong on the GUI
 * thread, as QPixmapCache does.
 */
#include "widgets/paint_helpers.h"

#include "widgets/asset_paths.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

#include <cmath>
#include <memory>
#include <unordered_map>

namespace tavora::widgets {

QString assetPath(const QString& path)
{
    if (path.startsWith(QLatin1Char(':')) || path.startsWith(QLatin1Char('/')))
        return path;
    return QStringLiteral(":/") + path;
}

QPainterPath roundedRectPath(const QRectF& rect, qreal radius)
{
    QPainterPath path;
    if (radius > 0)
        path.addRoundedRect(rect, radius, radius);
    else
        path.addRect(rect);
    return path;
}

QRectF fittedRect(const QSizeF& source, const QRectF& box, BoxFit fit)
{
    // An empty source has no ratio, and fitWidth and fitHeight below would divide by zero.
    if (source.isEmpty() || box.isEmpty())
        return box;
    QSizeF size = source;
    switch (fit) {
    // For a 200x100 source in a 100x100 box, contain gives 100x50 and cover gives 200x100.
    case BoxFit::contain:
        size.scale(box.size(), Qt::KeepAspectRatio);
        break;
    case BoxFit::cover:
        size.scale(box.size(), Qt::KeepAspectRatioByExpanding);
        break;
    case BoxFit::fill:
        size = box.size();
        break;
    case BoxFit::fitWidth:
        // The height follows the source's ratio: 200x100 in a box 50 wide becomes 50x25.
        size = QSizeF(box.width(), source.height() * box.width() / source.width());
        break;
    case BoxFit::fitHeight:
        size = QSizeF(source.width() * box.height() / source.height(), box.height());
        break;
    case BoxFit::none:
        break;
    }
    QRectF target(QPointF(0, 0), size);
    // Centring may move the corner outside the box: 200x100 in a 100x100 box at the origin starts
    // at x = -50, which crops both sides equally.
    target.moveCenter(box.center());
    return target;
}

void paintFitted(QPainter& painter, const QPixmap& pixmap, const QRectF& box, BoxFit fit, qreal radius)
{
    if (pixmap.isNull() || box.isEmpty())
        return;
    // Logical size, so that BoxFit::none draws a 200-pixel pixmap of ratio 2 at 100. The source
    // rectangle passed to drawPixmap is in the pixmap's own pixels instead.
    const QSizeF natural = pixmap.deviceIndependentSize();
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    // Intersecting keeps a clip the caller has already set; replacing it would let the picture
    // draw outside it.
    painter.setClipPath(roundedRectPath(box, radius), Qt::IntersectClip);
    painter.drawPixmap(fittedRect(natural, box, fit), pixmap, QRectF(pixmap.rect()));
    painter.restore();
}

void paintChevron(QPainter& painter, const QRectF& box, Qt::ArrowType direction, const QColor& color, qreal strokeWidth)
{
    // The chevron's arms span half the box across and the full height along, like an icon
    // glyph with its own margins.
    const QPointF c = box.center();
    // In a 20x20 box half is 5.6, so a left or right chevron is 11.2 high and 5.6 wide.
    const qreal half = std::min(box.width(), box.height()) * 0.28;
    QPolygonF arms;
    switch (direction) {
    case Qt::LeftArrow:
        arms << QPointF(c.x() + half / 2, c.y() - half) << QPointF(c.x() - half / 2, c.y())
             << QPointF(c.x() + half / 2, c.y() + half);
        break;
    case Qt::UpArrow:
        arms << QPointF(c.x() - half, c.y() + half / 2) << QPointF(c.x(), c.y() - half / 2)
             << QPointF(c.x() + half, c.y() + half / 2);
        break;
    case Qt::DownArrow:
        arms << QPointF(c.x() - half, c.y() - half / 2) << QPointF(c.x(), c.y() + half / 2)
             << QPointF(c.x() + half, c.y() - half / 2);
        break;
    // Qt::RightArrow lands here, and so does Qt::NoArrow.
    default:
        arms << QPointF(c.x() - half / 2, c.y() - half) << QPointF(c.x() + half / 2, c.y())
             << QPointF(c.x() - half / 2, c.y() + half);
        break;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, strokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(arms);
    painter.restore();
}

namespace {
// Reads a picture shipped with the program by the format its name gives. Qt's own guess by
// content would first load every image plugin installed (gif, tiff, webp, mng... with their
// libraries), which cost the splash's first frame more than decoding the logo itself.
QImage readAsset(const QString& resource)
{
    // The suffix alone picks the decoder, so an asset must be named for the format it really has.
    QImageReader reader(resource, QFileInfo(resource).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}
} // namespace

QPixmap logoPixmap(int logicalSize, qreal dpr)
{
    return svgPixmap(AssetPaths::logoVector, QSizeF(logicalSize, logicalSize), std::nullopt, dpr);
}

QPixmap assetPixmap(const QString& path)
{
    const QString resource = assetPath(path);
    const QString key = QStringLiteral("asset|") + resource;
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    pixmap = QPixmap::fromImage(readAsset(resource));
    // A failed read is not cached, so the next call tries the file again.
    if (pixmap.isNull())
        return {};
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

namespace {
// Renderers are kept by path: parsing an icon once is enough for every size and colour.
QSvgRenderer* cachedRenderer(const QString& resource)
{
    // Entries are never removed and each renderer sits behind its own pointer, so the raw pointers
    // handed out stay valid while the map grows.
    static std::unordered_map<QString, std::unique_ptr<QSvgRenderer>> renderers;
    auto it = renderers.find(resource);
    if (it != renderers.end())
        return it->second.get();
    auto renderer = std::make_unique<QSvgRenderer>(resource);
    // A null entry records the failure: later calls find it and return null without parsing the
    // file again.
    if (!renderer->isValid())
        renderer.reset();
    return renderers.emplace(resource, std::move(renderer)).first->second.get();
}

QPixmap renderSvg(QSvgRenderer& renderer, const QSizeF& size, const std::optional<QColor>& tint, qreal dpr)
{
    // Rounds up so that no fraction is cut off: 10.5 logical at ratio 1.5 is 15.75, giving 16
    // pixels. The minimum of 1 keeps the image paintable.
    const QSize pixels(std::max(1, int(std::ceil(size.width() * dpr))),
                       std::max(1, int(std::ceil(size.height() * dpr))));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is moved into the pixmap.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // The image still has ratio 1 here, so the target is given in device pixels; the ratio is
        // set on the finished pixmap.
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
        if (tint) {
            // Source-in keeps the alpha already drawn and replaces the colour, so the smooth edges
            // survive the tint.
            painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
            painter.fillRect(image.rect(), *tint);
        }
    }
    QPixmap pixmap = QPixmap::fromImage(std::move(image));
    pixmap.setDevicePixelRatio(dpr);
    return pixmap;
}
} // namespace

QSizeF svgNaturalSize(const QString& path)
{
    QSvgRenderer* renderer = cachedRenderer(assetPath(path));
    if (!renderer)
        return {};
    // The view box comes first; the renderer's default size serves only when that box is empty.
    const QRectF box = renderer->viewBoxF();
    return box.isEmpty() ? QSizeF(renderer->defaultSize()) : box.size();
}

QPixmap svgPixmap(const QString& path, const QSizeF& size, const std::optional<QColor>& tint, qreal dpr)
{
    if (size.isEmpty())
        return {};
    const QString resource = assetPath(path);
    // The tint enters as its ARGB value in hex, or "-" for none, so an untinted picture never
    // shares an entry with a tinted one.
    const QString key = QStringLiteral("svg|%1|%2x%3|%4|%5")
                            .arg(resource)
                            .arg(size.width())
                            .arg(size.height())
                            .arg(tint ? QString::number(tint->rgba(), 16) : QStringLiteral("-"))
                            .arg(dpr);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    QSvgRenderer* renderer = cachedRenderer(resource);
    if (!renderer)
        return {};
    pixmap = renderSvg(*renderer, size, tint, dpr);
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

QPixmap svgPixmapFromData(const QByteArray& svg, const QSizeF& size, qreal dpr)
{
    QSvgRenderer renderer(svg);
    if (!renderer.isValid() || size.isEmpty())
        return {};
    return renderSvg(renderer, size, std::nullopt, dpr);
}

QPixmap fitPixmap(const QImage& source, const QSize& box, BoxFit fit, qreal dpr)
{
    if (source.isNull() || box.isEmpty())
        return {};
    // A box of 85x33 at ratio 1.5 is 127.5 by 49.5, which rounds to 128x50 pixels.
    const QSize pixels(qRound(box.width() * dpr), qRound(box.height() * dpr));
    // The fit is worked out in device pixels, so under BoxFit::none a 100-pixel picture covers 50
    // logical pixels on a screen of ratio 2.
    const QRectF target = fittedRect(QSizeF(source.size()), QRectF(QPointF(0, 0), QSizeF(pixels)), fit);
    // Scale once with a good filter; the pixmap is then drawn 1:1.
    const QImage scaled = source.scaled(target.size().toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage canvas(pixels, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        // The corner is negative when the picture exceeds the box, and the canvas edge then does
        // the cropping.
        painter.drawImage(target.topLeft(), scaled);
    }
    QPixmap pixmap = QPixmap::fromImage(std::move(canvas));
    pixmap.setDevicePixelRatio(dpr);
    return pixmap;
}

QPixmap fittedAssetPixmap(const QString& path, const QSize& box, BoxFit fit, qreal dpr)
{
    const QString key = QStringLiteral("fitted|%1|%2x%3|%4|%5")
                            .arg(assetPath(path))
                            .arg(box.width())
                            .arg(box.height())
                            .arg(int(fit))
                            .arg(dpr);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    // Going through assetPixmap() keeps the full-size picture cached too, so another box or fit
    // can reuse the decoded picture.
    const QPixmap source = assetPixmap(path);
    if (source.isNull())
        return {};
    pixmap = fitPixmap(source.toImage(), box, fit, dpr);
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

} // namespace tavora::widgets
