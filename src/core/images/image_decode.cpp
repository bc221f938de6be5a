#include "core/images/image_decode.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoroFuture>

DecodedImage decodeRasterNow(const QByteArray& bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    DecodedImage result;
    result.image = reader.read();
    if (result.image.isNull())
        result.error = QLatin1String("Image decoding failed: ") + reader.errorString();
    return result;
}

QCoro::Task<DecodedImage> decodeRaster(QByteArray bytes)
{
    co_return co_await QtConcurrent::run([bytes = std::move(bytes)] { return decodeRasterNow(bytes); });
}

QImage renderSvgNow(const QByteArray& svg, QSize size)
{
    if (size.isEmpty())
        return {};
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return {};
    renderer.setAspectRatioMode(Qt::KeepAspectRatio);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    return image;
}

QCoro::Task<QImage> renderSvg(QByteArray svg, QSize size)
{
    co_return co_await QtConcurrent::run([svg = std::move(svg), size] { return renderSvgNow(svg, size); });
}
