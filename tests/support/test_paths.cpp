/*
 * Reads both tree locations from the environment; only the source tree has a compiled-in
 * fall-back.
 */
#include "support/test_paths.h"

#include <QtGlobal>

namespace testsupport {
QString sourceDir()
{
    return qEnvironmentVariable("TAVORA_SOURCE_DIR", QStringLiteral(TAVORA_SOURCE_DIR));
}

QString buildDir()
{
    return qEnvironmentVariable("TAVORA_BUILD_DIR");
}
} // namespace testsupport
