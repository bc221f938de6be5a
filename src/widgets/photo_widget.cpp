/*
 * Builds the picture views the pages use, and binds the network ones to the picture loader before
 * returning them, so the caller has no second step to remember.
 */
#include "widgets/photo_widget.h"

#include "widgets/network_picture_binding.h"

namespace tavora::widgets {

AssetImageView* ImageWidget::imageAssets(const QString& path, int width, std::optional<int> height, BoxFit fit,
                                         QWidget* parent)
{
    return new AssetImageView(path, ViewBox{width, height}, fit, parent);
}

NetworkImageView* ImageWidget::imageNetwork(const QString& address, int width, BoxFit fit, std::optional<int> height,
                                            qreal radius, QWidget* parent)
{
    auto* view = new NetworkImageView(address, ViewBox{width, height}, fit, radius, parent);
    // Binding comes last because it may feed the view at once.
    bindToPictureLoader(view);
    return view;
}

SvgIconView* SvgWidget::svgAssets(const QString& path, std::optional<QColor> color, std::optional<int> width,
                                  QWidget* parent)
{
    return new SvgIconView(path, std::move(color), width, parent);
}

// Height comes before width here, unlike in imageNetwork(); swapped arguments would still compile.
NetworkSvgView* SvgWidget::svgNetwork(const QString& address, int height, int width, QWidget* parent)
{
    auto* view = new NetworkSvgView(address, height, width, parent);
    bindToPictureLoader(view);
    return view;
}

} // namespace tavora::widgets
