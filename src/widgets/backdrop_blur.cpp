/*
 * Blurs what a widget draws and paints the result in its place. draw() fetches the source as
 * device pixels, runs blurred() when the picture or its size has changed, and paints the stored
 * pixmap. blurred() shrinks the picture, surrounds it with copies of its edge pixels, runs
 * boxPass() three times each way, cuts the margin off and scales back up.
 */
#include "widgets/backdrop_blur.h"

#include <QPainter>

#include <cmath>
#include <vector>

namespace tavora::widgets {

namespace {

constexpr int downscale = 4;

// One pass of a box blur of radius `r` along rows (horizontal) or columns, in place, on a
// premultiplied ARGB image. Pixels past the ends repeat the end pixels.
void boxPass(QImage& image, int r, bool horizontal)
{
    const int w = image.width();
    const int h = image.height();
    const int lines = horizontal ? h : w;
    const int length = horizontal ? w : h;
    const int window = 2 * r + 1;
    // The line is copied first, since the running sum still needs the original values of pixels
    // already overwritten.
    std::vector<QRgb> line(static_cast<size_t>(length));
    for (int l = 0; l < lines; ++l) {
        auto at = [&](int i) -> QRgb& {
            return horizontal ? reinterpret_cast<QRgb*>(image.scanLine(l))[i]
                              : reinterpret_cast<QRgb*>(image.scanLine(i))[l];
        };
        for (int i = 0; i < length; ++i)
            line[size_t(i)] = at(i);
        auto px = [&](int i) { return line[size_t(std::clamp(i, 0, length - 1))]; };
        int a = 0, rr = 0, g = 0, b = 0;
        // Sums the window around pixel 0; the loop below then adds one pixel and drops one per
        // step, so the cost per pixel doesn't grow with `r`. With `r` 1 and the values 10, 20, 60
        // the sums are 40, 90, 140 and the results 13, 30, 46.
        for (int i = -r; i <= r; ++i) {
            const QRgb p = px(i);
            a += qAlpha(p), rr += qRed(p), g += qGreen(p), b += qBlue(p);
        }
        for (int i = 0; i < length; ++i) {
            at(i) = qRgba(rr / window, g / window, b / window, a / window);
            const QRgb in = px(i + r + 1);
            const QRgb out = px(i - r);
            a += qAlpha(in) - qAlpha(out);
            rr += qRed(in) - qRed(out);
            g += qGreen(in) - qGreen(out);
            b += qBlue(in) - qBlue(out);
        }
    }
}

} // namespace

BackdropBlurEffect::BackdropBlurEffect(qreal sigma, QObject* parent)
    : QGraphicsEffect(parent)
    , m_sigma(sigma)
{
}

QImage BackdropBlurEffect::blurred(const QImage& source, qreal sigma)
{
    if (source.isNull())
        return source;
    const QSize full = source.size();
    const QSize small(qMax(1, full.width() / downscale), qMax(1, full.height() / downscale));
    // For three boxes, r² + r must equal s², which is solved for r below. With `sigma` 20, `s` is
    // 5 and r comes to 4.52, rounded to 5.
    const qreal s = sigma / downscale;
    // Three box blurs approach a Gaussian: each box of radius r adds (r² + r) / 3 to the variance.
    const int r = qMax(1, int(std::lround((std::sqrt(4.0 * s * s + 1.0) - 1.0) / 2.0)));
    // Three passes carry colour at most 3 * r pixels, so the way boxPass() treats the ends of its
    // lines doesn't reach the part that is kept.
    const int pad = 3 * r + 1;

    QImage reduced = source.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                         .scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The picture extended by its own edge pixels, so the blur finds colour past the edges.
    QImage padded(small + QSize(2 * pad, 2 * pad), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < padded.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(
            reduced.constScanLine(std::clamp(y - pad, 0, small.height() - 1)));
        auto* to = reinterpret_cast<QRgb*>(padded.scanLine(y));
        for (int x = 0; x < padded.width(); ++x)
            to[x] = from[std::clamp(x - pad, 0, small.width() - 1)];
    }
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(padded, r, true);
        boxPass(padded, r, false);
    }
    return padded.copy(QRect(QPoint(pad, pad), small)).scaled(full, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void BackdropBlurEffect::draw(QPainter* painter)
{
    QPoint offset;
    const QPixmap source = sourcePixmap(Qt::DeviceCoordinates, &offset, QGraphicsEffect::NoPad);
    if (source.isNull())
        return;
    if (source.cacheKey() != m_sourceKey || m_blurred.size() != source.size()) {
        // `sigma` counts logical pixels but the source has device pixels: 10 becomes 20 at a ratio
        // of 2.
        QImage image = blurred(source.toImage(), m_sigma * source.devicePixelRatio());
        m_blurred = QPixmap::fromImage(std::move(image));
        m_blurred.setDevicePixelRatio(source.devicePixelRatio());
        m_sourceKey = source.cacheKey();
    }
    painter->save();
    // The offset and the pixmap are already in device coordinates; with the painter's transform
    // left on, it would be applied twice.
    painter->setWorldTransform(QTransform());
    painter->drawPixmap(offset, m_blurred);
    painter->restore();
}

} // namespace tavora::widgets
