/*
 * Creates the picture views for bundled files and network addresses. Each call makes a new view,
 * hands it the parent and returns it; an absent height, width or colour is passed on as absent for
 * the view to deal with.
 */
#include "core/widgets/photo_widget.h"

AssetImageView* ImageWidget::imageAssets(const QString& path, int width, std::optional<int> height,
                                         BoxFit fit, QWidget* parent)
{
    return new AssetImageView(path, ViewBox{width, height}, fit, parent);
}

NetworkImageView* ImageWidget::imageNetwork(const QString& address, int width, BoxFit fit,
                                            std::optional<int> height, qreal radius, QWidget* parent)
{
    // Until the certificate-bound loader is attached the view keeps its placeholder.
    return new NetworkImageView(address, ViewBox{width, height}, fit, radius, parent);
}

SvgIconView* SvgWidget::svgAssets(const QString& path, std::optional<QColor> color,
                                  std::optional<int> width, QWidget* parent)
{
    return new SvgIconView(path, std::move(color), width, parent);
}

// Height comes before width here, unlike in the image functions, and as both are int the compiler
// accepts them swapped.
NetworkSvgView* SvgWidget::svgNetwork(const QString& address, int height, int width, QWidget* parent)
{
    return new NetworkSvgView(address, height, width, parent);
}
