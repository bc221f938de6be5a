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
    const QSize declared = reader.size();
    if (declared.isValid() && qint64(declared.width()) * declared.height() > maxRasterPixels) {
        result.error = QStringLiteral("Image is too large: %1x%2 pixels").arg(declared.width()).arg(declared.height());
        return result;
    }
    result.image = reader.read();
    if (result.image.isNull())
        result.error = QLatin1String("Image decoding failed: ") + reader.errorString();
    return result;
}

QCoro::Task<DecodedImage> decodeRaster(QByteArray bytes)
{
    // The worker writes into a shared holder and the future carries no value: with GCC 12 a
    // value returned through an awaited QFuture loses a reference count.
    auto result = std::make_shared<DecodedImage>();
    auto work = [bytes = std::move(bytes), result] { *result = decodeRasterNow(bytes); };
    QFuture<void> future = QtConcurrent::run(std::move(work));
    co_await future;
    co_return std::move(*result);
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
    auto result = std::make_shared<QImage>();
    auto work = [svg = std::move(svg), size, result] { *result = renderSvgNow(svg, size); };
    QFuture<void> future = QtConcurrent::run(std::move(work));
    co_await future;
    co_return std::move(*result);
}
