#pragma once

#include <QString>

namespace testsupport {
// The source tree and build tree of the project (set by CTest for every test).
QString sourceDir();
QString buildDir();
} // namespace testsupport
