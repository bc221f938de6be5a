#pragma once

#include <QStringList>

namespace testsupport {

// The shared objects mapped into this process, by path, each once (from /proc/self/maps).
QStringList mappedLibraries();

// The image plugins mapped into this process, by file name ("libqjpeg.so"...), sorted.
QStringList loadedImagePlugins();

} // namespace testsupport
