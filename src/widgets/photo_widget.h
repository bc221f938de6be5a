#pragma once

#include "widgets/image_views.h"
#include "widgets/svg_views.h"

#include <QColor>
#include <QString>

#include <optional>

namespace tavora::widgets {

// The picture views every page uses. Network pictures come from the service host; the views
// show their placeholder and fallback pictures, and the certificate-bound loader fills them.
struct ImageWidget {
    // A compiled-in raster picture ("assets/images/png/...").
    static AssetImageView* imageAssets(const QString& path, int width, std::optional<int> height = std::nullopt,
                                       BoxFit fit = BoxFit::contain, QWidget* parent = nullptr);

    // A picture at `address` on the service host, clipped to corners of `radius`. A width of 0
    // takes the width the layout gives.
    static NetworkImageView* imageNetwork(const QString& address, int width, BoxFit fit = BoxFit::cover,
                                          std::optional<int> height = std::nullopt, qreal radius = 0,
                                          QWidget* parent = nullptr);
};

struct SvgWidget {
    // A compiled-in vector picture ("assets/images/svg/..."), tinted with `color` when given.
    static SvgIconView* svgAssets(const QString& path, std::optional<QColor> color = std::nullopt,
                                  std::optional<int> width = std::nullopt, QWidget* parent = nullptr);

    // A vector picture at `address` on the service host, in a box of that size.
    static NetworkSvgView* svgNetwork(const QString& address, int height, int width, QWidget* parent = nullptr);
};

} // namespace tavora::widgets
