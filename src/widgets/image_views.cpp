/*
 * Shows pictures in boxes whose height is either given or derived from the picture's proportions.
 * Both views share heightFor() and applyBox(), so fixed sizes, size hints and height-for-width
 * answers agree. NetworkImageView moves between loading, ready and failed through setImage(),
 * setFailed() and reset(); each stops the fade, drops the scaled copy and sets the opacity before
 * asking for a repaint. paintEvent() then draws from that state and rebuilds the scaled copy when
 * it no longer fits.
 */
#include "widgets/image_views.h"

#include "core/style/app_colors.h"
#include "core/style/app_styles.h"
#include "widgets/asset_paths.h"

#include <QEasingCurve>
#include <QPainter>
#include <QtMath>

using namespace tavora::style;

namespace tavora::widgets {

namespace {
int heightFor(const ViewBox& box, const QSizeF& natural, int width)
{
    // A given height wins over the proportions. Otherwise a 1600 x 900 picture at width 300 gives
    // 168.75, rounded to 169; an empty picture or width gives 0, which also avoids dividing by
    // zero.
    if (box.height)
        return *box.height;
    if (natural.isEmpty() || width <= 0)
        return 0;
    return qRound(width * natural.height() / natural.width());
}

void applyBox(QWidget* view, const ViewBox& box, const QSizeF& natural)
{
    // With a width of its own the view gets both sides fixed, so this must run again when the
    // proportions change. Without one the layout picks the width and asks heightForWidth(), and
    // updateGeometry() makes it ask anew.
    if (box.width > 0) {
        view->setFixedWidth(box.width);
        view->setFixedHeight(heightFor(box, natural, box.width));
    } else {
        view->setSizePolicy(QSizePolicy::Expanding, box.height ? QSizePolicy::Fixed : QSizePolicy::Preferred);
        if (box.height)
            view->setFixedHeight(*box.height);
    }
    view->updateGeometry();
}

// Flutter-like ease-out: cubic-bezier(0, 0, 0.58, 1).
QEasingCurve easeOut()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // The last point is the end of the curve and must be (1, 1) for the easing to cover the whole
    // range.
    curve.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}
} // namespace

// ---- AssetImageView ----

AssetImageView::AssetImageView(const QString& path, ViewBox box, BoxFit fit, QWidget* parent)
    : QWidget(parent)
    , m_box(box)
    , m_fit(fit)
{
    setPath(path);
}

void AssetImageView::setPath(const QString& path)
{
    m_path = path;
    const QPixmap pixmap = assetPixmap(path);
    // Measured in logical pixels, so a high-density asset does not come out larger; a missing one
    // leaves an empty size, which isNull() reports.
    m_natural = pixmap.isNull() ? QSize() : pixmap.deviceIndependentSize().toSize();
    applySize();
    update();
}

void AssetImageView::applySize()
{
    applyBox(this, m_box, QSizeF(m_natural));
}

QSize AssetImageView::sizeHint() const
{
    const int w = m_box.width > 0 ? m_box.width : m_natural.width();
    return {w, heightFor(m_box, QSizeF(m_natural), w)};
}

bool AssetImageView::hasHeightForWidth() const
{
    return !m_box.height && !m_natural.isEmpty();
}

int AssetImageView::heightForWidth(int width) const
{
    return heightFor(m_box, QSizeF(m_natural), width);
}

void AssetImageView::paintEvent(QPaintEvent*)
{
    if (size().isEmpty())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, fittedAssetPixmap(m_path, size(), m_fit, devicePixelRatioF()));
}

// ---- NetworkImageView ----

NetworkImageView::NetworkImageView(const QString& address, ViewBox box, BoxFit fit, qreal radius, QWidget* parent)
    : QWidget(parent)
    , m_address(address)
    , m_box(box)
    , m_fit(fit)
    , m_radius(radius)
{
    m_fade.setDuration(AppSizes::imageFadeMs);
    m_fade.setStartValue(0.0);
    m_fade.setEndValue(1.0);
    m_fade.setEasingCurve(easeOut());
    connect(&m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_opacity = value.toReal();
        update();
    });
    applySize();
}

QSizeF NetworkImageView::aspectSource() const
{
    // The proportions switch when the state becomes ready, so setImage() sets the state before it
    // calls applySize().
    if (m_state == State::ready)
        return QSizeF(m_image.size());
    // While loading or failed the box keeps the placeholder's proportions.
    return assetPixmap(AssetPaths::placeholder).deviceIndependentSize();
}

void NetworkImageView::applySize()
{
    applyBox(this, m_box, aspectSource());
}

QSize NetworkImageView::pixelSize() const
{
    if (m_box.width <= 0 || !m_box.height)
        return {};
    const qreal dpr = devicePixelRatioF();
    // Rounded up so the decoded picture is not short of a pixel: 101 x 60 at a ratio of 1.5 gives
    // 152 x 90.
    return {qCeil(m_box.width * dpr), qCeil(*m_box.height * dpr)};
}

void NetworkImageView::setImage(const QImage& image, bool immediate)
{
    if (image.isNull()) {
        setFailed();
        return;
    }
    m_image = image;
    // paintEvent() checks the copy's size and pixel ratio but not which picture it came from, so
    // an old copy of the same size would stay on screen.
    m_scaled = {};
    m_state = State::ready;
    // Stopped before the opacity is set, or a fade still running from an earlier picture would
    // overwrite it.
    m_fade.stop();
    if (immediate) {
        m_opacity = 1;
    } else {
        m_opacity = 0;
        m_fade.start();
    }
    // A given height does not depend on the proportions, so just the derived one is worked out
    // again.
    if (!m_box.height)
        applySize();
    update();
}

void NetworkImageView::setFailed()
{
    m_fade.stop();
    m_image = {};
    m_scaled = {};
    m_state = State::failed;
    m_opacity = 1;
    if (!m_box.height)
        applySize();
    update();
}

void NetworkImageView::reset(const QString& address)
{
    m_fade.stop();
    m_image = {};
    m_scaled = {};
    m_state = State::loading;
    m_opacity = 0;
    const bool changed = address != m_address;
    m_address = address;
    applySize();
    update();
    // Emitted last, when the view is fully back in its loading state, so a slot that calls
    // setImage() at once is not undone. The same address emits nothing.
    if (changed)
        Q_EMIT addressChanged(address);
}

QSize NetworkImageView::sizeHint() const
{
    const QSizeF natural = aspectSource();
    const int w = m_box.width > 0 ? m_box.width : int(natural.width());
    return {w, heightFor(m_box, natural, w)};
}

bool NetworkImageView::hasHeightForWidth() const
{
    // True even before a picture arrives, because the placeholder supplies the proportions.
    return !m_box.height;
}

int NetworkImageView::heightForWidth(int width) const
{
    return heightFor(m_box, aspectSource(), width);
}

void NetworkImageView::paintEvent(QPaintEvent*)
{
    if (size().isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal dpr = devicePixelRatioF();
    const QRectF box(rect());
    // Clips what follows, so the placeholder, the failure box and the picture share the same
    // rounded corners.
    painter.setClipPath(roundedRectPath(box, m_radius));

    if (m_state == State::failed) {
        painter.fillRect(rect(), AppColors::grey53);
        painter.drawPixmap(0, 0, fittedAssetPixmap(AssetPaths::logo, size(), BoxFit::contain, dpr));
        return;
    }
    // The placeholder stays under the picture until the picture is fully opaque.
    if (m_state == State::loading || m_opacity < 1)
        painter.drawPixmap(0, 0, fittedAssetPixmap(AssetPaths::placeholder, size(), m_fit, dpr));
    if (m_state == State::ready) {
        // Scaling is done again after a resize, a new picture or a move to a screen with another
        // pixel ratio; the frames of a fade reuse the copy.
        if (m_scaled.isNull() || m_scaled.deviceIndependentSize().toSize() != size() ||
            !qFuzzyCompare(m_scaled.devicePixelRatio(), dpr))
            m_scaled = fitPixmap(m_image, size(), m_fit, dpr);
        // Set after the placeholder is drawn, so the picture alone is translucent and blends over
        // it.
        painter.setOpacity(m_opacity);
        painter.drawPixmap(0, 0, m_scaled);
    }
}

} // namespace tavora::widgets
