/*
 * Draws SVG pictures in two widgets that paint a pixmap from their top left corner. The first
 * fixes its own size from the picture's natural proportions each time a path is set. The second
 * keeps the box it was built with and a state, changed by setSvg() and setFailed(), that decides
 * whether a paint draws the received picture or the logo. Pixels are made only in paintEvent; the
 * setters store their values and ask for a repaint.
 */
#include "widgets/svg_views.h"

#include "widgets/asset_paths.h"
#include "widgets/paint_helpers.h"

#include <QPainter>
#include <QSvgRenderer>

namespace tavora::widgets {

// ---- SvgIconView ----

SvgIconView::SvgIconView(const QString& path, std::optional<QColor> color, std::optional<int> width, QWidget* parent)
    : QWidget(parent)
    , m_color(std::move(color))
    , m_width(width)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // setPath() sizes the widget from m_width, so the initialisers above have to run first.
    setPath(path);
}

void SvgIconView::setPath(const QString& path)
{
    m_path = path;
    m_natural = svgNaturalSize(path);
    applySize();
    update();
}

void SvgIconView::setColor(std::optional<QColor> color)
{
    m_color = std::move(color);
    update();
}

void SvgIconView::applySize()
{
    setFixedSize(sizeHint());
}

QSize SvgIconView::sizeHint() const
{
    // Without a natural size there are no proportions to divide by: the box is a square of the
    // given width, or 0 × 0.
    if (m_natural.isEmpty())
        return {m_width.value_or(0), m_width.value_or(0)};
    if (!m_width)
        return m_natural.toSize();
    // Width 24 for a natural 48 × 36 gives 24 * 36 / 48 = 18 high.
    return {*m_width, qRound(*m_width * m_natural.height() / m_natural.width())};
}

void SvgIconView::paintEvent(QPaintEvent*)
{
    if (m_natural.isEmpty() || size().isEmpty())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, svgPixmap(m_path, QSizeF(size()), m_color, devicePixelRatioF()));
}

// ---- NetworkSvgView ----

NetworkSvgView::NetworkSvgView(const QString& address, int height, int width, QWidget* parent)
    : QWidget(parent)
    , m_address(address)
{
    setFixedSize(width, height);
}

void NetworkSvgView::setRadius(qreal radius)
{
    m_radius = radius;
    update();
}

bool NetworkSvgView::setSvg(const QByteArray& svg)
{
    if (!QSvgRenderer(svg).isValid()) {
        setFailed(QStringLiteral("Invalid SVG content received from server"));
        return false;
    }
    m_svg = svg;
    // The new picture fills the same box, so the size test in paintEvent would keep the old pixmap
    // if it were not dropped here.
    m_rendered = {};
    m_error.clear();
    m_state = State::ready;
    update();
    return true;
}

void NetworkSvgView::setFailed(const QString& errorText)
{
    m_svg.clear();
    m_rendered = {};
    m_error = errorText;
    m_state = State::failed;
    update();
}

void NetworkSvgView::paintEvent(QPaintEvent*)
{
    if (size().isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal dpr = devicePixelRatioF();
    if (m_state == State::ready) {
        // The pixmap is kept between paints. Sizes compare in logical units: 200 × 100 pixels at
        // ratio 2 match a 100 × 50 box.
        if (m_rendered.isNull() || m_rendered.deviceIndependentSize().toSize() != size())
            m_rendered = svgPixmapFromData(m_svg, QSizeF(size()), dpr);
        if (m_radius > 0)
            painter.setClipPath(roundedRectPath(QRectF(rect()), m_radius));
        painter.drawPixmap(0, 0, m_rendered);
        return;
    }
    painter.setClipPath(roundedRectPath(QRectF(rect()), width()));
    painter.drawPixmap(0, 0, fittedAssetPixmap(AssetPaths::logo, size(), BoxFit::cover, dpr));
}

} // namespace tavora::widgets
