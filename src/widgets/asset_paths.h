#pragma once

#include <QString>

namespace tavora::widgets {

// The pictures that the shared pieces themselves use.
namespace AssetPaths {
inline const QString logo = QStringLiteral("assets/images/png/logo.png");
// The logo's source, drawn at the size shown (see logoPixmap()).
inline const QString logoVector = QStringLiteral("assets/images/svg/logo-source.svg");
inline const QString placeholder = QStringLiteral("assets/images/png/place.jpg");
} // namespace AssetPaths

} // namespace tavora::widgets
