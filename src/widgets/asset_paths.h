#pragma once

#include <QString>

namespace tavora::widgets {

// The pictures that the shared pieces themselves use.
namespace AssetPaths {
inline const QString logo = QStringLiteral("assets/images/png/logo.png");
inline const QString placeholder = QStringLiteral("assets/images/png/place.jpg");
} // namespace AssetPaths

} // namespace tavora::widgets
