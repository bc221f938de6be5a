#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPixmap>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

class QPainter;

namespace tavora::widgets {

// How a picture fills its box.
enum class BoxFit {
    contain,   // whole picture, as large as fits, centred
    cover,     // fills the box, cropped, centred
    fill,      // stretched to the box
    fitWidth,  // box width, cropped or letterboxed vertically
    fitHeight, // box height, cropped or letterboxed horizontally
    none,      // natural size, centred, cropped
};

// ":/assets/images/png/logo.png" for "assets/images/png/logo.png"; a path that already names a
// resource or an absolute file is returned as it is.
QString assetPath(const QString& path);

// A rectangle with equal rounded corners.
QPainterPath roundedRectPath(const QRectF& rect, qreal radius);

// Where a picture of `source` size lands in `box` under `fit` (may exceed the box; clip to it).
QRectF fittedRect(const QSizeF& source, const QRectF& box, BoxFit fit);

// Draws `pixmap` into `box` under `fit`, clipped to the box (and to `radius` when > 0).
void paintFitted(QPainter& painter, const QPixmap& pixmap, const QRectF& box, BoxFit fit, qreal radius = 0);

// A rounded chevron pointing to `direction` (Qt::LeftArrow, RightArrow, UpArrow, DownArrow),
// drawn inside `box` with round caps and joins.
void paintChevron(QPainter& painter, const QRectF& box, Qt::ArrowType direction, const QColor& color,
                  qreal strokeWidth = 2.5);

// A raster picture from the compiled-in assets, decoded once and kept in the pixmap cache.
// A null pixmap when the asset is missing or does not decode.
QPixmap assetPixmap(const QString& path);

// The logo, `logicalSize` wide and high, for a screen of `dpr`, drawn from its vector source.
// The first frame shows it: drawing it costs less than decoding the 512-pixel PNG, and reading
// a PNG would first make Qt look through every image plugin installed.
QPixmap logoPixmap(int logicalSize, qreal dpr);

// The natural size of the vector picture at `path` (an asset path or a resource); empty when
// the file is missing or not a valid picture.
QSizeF svgNaturalSize(const QString& path);

// The vector picture at `path` drawn at `size` (logical pixels) for a screen of `dpr`, tinted
// with `tint` (source-in) when given. Cached by path, size, tint and dpr.
QPixmap svgPixmap(const QString& path, const QSizeF& size, const std::optional<QColor>& tint, qreal dpr);

// The same for SVG text in memory (not cached).
QPixmap svgPixmapFromData(const QByteArray& svg, const QSizeF& size, qreal dpr);

// `source` scaled and cropped under `fit` into a pixmap exactly `box` (logical) in size for a
// screen of `dpr`; areas the picture does not cover stay transparent.
QPixmap fitPixmap(const QImage& source, const QSize& box, BoxFit fit, qreal dpr);

// The same for a compiled-in raster asset, kept in the pixmap cache by path, size and fit.
QPixmap fittedAssetPixmap(const QString& path, const QSize& box, BoxFit fit, qreal dpr);

} // namespace tavora::widgets
