#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <QCoroTask>

// Decoding and rendering run on worker threads; the UI thread only awaits them.

struct DecodedImage {
    QImage image;
    QString error; // empty when `image` holds the picture
};

// The most pixels a raster picture may declare (a poster or a portrait is far below it). A
// larger one is refused from its header, before any memory is set aside for its pixels.
inline constexpr qint64 maxRasterPixels = 40'000'000;

// Decodes a raster picture at its own size (any format Qt's image readers accept).
DecodedImage decodeRasterNow(const QByteArray& bytes);
QCoro::Task<DecodedImage> decodeRaster(QByteArray bytes);

// Draws SVG text into a transparent image of `size` pixels, keeping its aspect ratio.
// A null image when the text does not parse or the size is empty.
QImage renderSvgNow(const QByteArray& svg, QSize size);
QCoro::Task<QImage> renderSvg(QByteArray svg, QSize size);
