#include "core/style/font_config_load.h"

#include <fontconfig/fontconfig.h>
#include <thread>

namespace tavora::style {

namespace {
// Started and waited for on the UI thread. A std::jthread joins when it goes, so a launch that
// hands its link to the running window and returns from main before any font is registered
// still ends cleanly.
std::jthread loader;
} // namespace

void startFontConfigLoad()
{
    if (!loader.joinable())
        loader = std::jthread([] { FcInit(); });
}

void finishFontConfigLoad()
{
    if (loader.joinable())
        loader.join();
}

} // namespace tavora::style
