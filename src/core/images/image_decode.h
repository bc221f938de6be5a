#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QImage>
#include <QSize>
#include <QString>

namespace tavora::images {

// Decoding and rendering run on worker threads; the UI thread only awaits them.

struct DecodedImage {
    QImage image;
    QString error;     // empty when `image` holds the picture
    bool whole = true; // false when the picture was decoded smaller than it is
};

// The most pixels a raster picture may declare (a poster or a portrait is far below it). A
// larger one is refused from its header, before any memory is set aside for its pixels.
inline constexpr qint64 maxRasterPixels = 40'000'000;

// The size a picture of `natural` pixels is decoded at to cover `cover` pixels (both sides at
// least as large, proportions kept, rounded up). Never larger than `natural`; `natural` itself
// when `cover` is empty.
QSize coveringSize(QSize natural, QSize cover);

// The format of a picture from its first bytes ("png", "jpeg", "gif", "webp"); empty for
// any other, which the decoder then recognises by content.
QByteArray rasterFormatOf(const QByteArray& bytes);

// Decodes a raster picture (any format Qt's image readers accept), straight at the size that
// covers `cover` when that is smaller than the picture (JPEG then decodes at a fraction of the
// work and memory), at its own size when `cover` is empty.
DecodedImage decodeRasterNow(const QByteArray& bytes, QSize cover = {});
QCoro::Task<DecodedImage> decodeRaster(QByteArray bytes, QSize cover = {});

// Draws SVG text into a transparent image of `size` pixels, keeping its aspect ratio.
// A null image when the text does not parse or the size is empty.
QImage renderSvgNow(const QByteArray& svg, QSize size);
QCoro::Task<QImage> renderSvg(QByteArray svg, QSize size);

} // namespace tavora::images
