#pragma once

#include <QStringList>

namespace testsupport {

// The image plugins mapped into this process, by file name ("libqjpeg.so"...), sorted.
QStringList loadedImagePlugins();

} // namespace testsupport
