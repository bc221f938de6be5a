#include "core/style/font_config_load.h"

#include "core/style/app_styles.h"

#include <fontconfig/fontconfig.h>
#include <thread>

namespace tavora::style {

namespace {
// A std::jthread joins when it goes, so a launch that hands its link to the running window and
// returns from main before any font is registered still ends cleanly.
std::jthread configLoader;
std::jthread appFontsLoader;
} // namespace

void startFontConfigLoad()
{
    if (!configLoader.joinable())
        configLoader = std::jthread([] { FcInit(); });
}

void finishFontConfigLoad()
{
    if (configLoader.joinable())
        configLoader.join();
}

void startAppFontsLoad()
{
    if (!appFontsLoader.joinable())
        appFontsLoader = std::jthread([] { registerAppFonts(); });
}

bool appFontsLoading()
{
    return appFontsLoader.joinable();
}

void finishAppFontsLoad()
{
    if (appFontsLoader.joinable())
        appFontsLoader.join();
}

} // namespace tavora::style
