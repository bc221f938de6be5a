#include "core/images/image_decode.h"

#include <QBuffer>
#include <QCoroFuture>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

namespace tavora::images {

QSize coveringSize(QSize natural, QSize cover)
{
    if (cover.isEmpty() || natural.isEmpty())
        return natural;
    const qreal scale = qMax(qreal(cover.width()) / natural.width(), qreal(cover.height()) / natural.height());
    if (scale >= 1)
        return natural;
    return {qMin(natural.width(), int(std::ceil(natural.width() * scale))),
            qMin(natural.height(), int(std::ceil(natural.height() * scale)))};
}

QByteArray rasterFormatOf(const QByteArray& bytes)
{
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return QByteArrayLiteral("png");
    if (bytes.startsWith("\xff\xd8\xff"))
        return QByteArrayLiteral("jpeg");
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return QByteArrayLiteral("gif");
    if (bytes.size() >= 12 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP")
        return QByteArrayLiteral("webp");
    return {};
}

DecodedImage decodeRasterNow(const QByteArray& bytes, QSize cover)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    // Told the format (and not to guess), Qt opens that image plugin alone; guessing, it loads
    // every installed one (with libtiff, libwebp, libmng, lcms...) to ask each whether it can
    // read, even for a PNG, which needs none.
    const QByteArray format = rasterFormatOf(bytes);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(format.isEmpty());
    reader.setAutoTransform(true);
    DecodedImage result;
    const QSize natural = reader.size();
    if (natural.isValid() && qint64(natural.width()) * natural.height() > maxRasterPixels) {
        result.error = QStringLiteral("Image is too large: %1x%2 pixels").arg(natural.width()).arg(natural.height());
        return result;
    }
    if (!cover.isEmpty()) {
        // The scaled size applies before the picture is turned upright: a picture stored on
        // its side covers the box turned with it.
        if (reader.transformation() & QImageIOHandler::TransformationRotate90)
            cover.transpose();
        const QSize target = coveringSize(natural, cover);
        if (target.isValid() && target != natural)
            reader.setScaledSize(target);
    }
    result.whole = !reader.scaledSize().isValid();
    result.image = reader.read();
    if (result.image.isNull())
        result.error = QLatin1String("Image decoding failed: ") + reader.errorString();
    return result;
}

QCoro::Task<DecodedImage> decodeRaster(QByteArray bytes, QSize cover)
{
    // The worker writes into a shared holder and the future carries no value: with GCC 12 a
    // value returned through an awaited QFuture loses a reference count.
    auto result = std::make_shared<DecodedImage>();
    auto work = [bytes = std::move(bytes), cover, result] { *result = decodeRasterNow(bytes, cover); };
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

} // namespace tavora::images
