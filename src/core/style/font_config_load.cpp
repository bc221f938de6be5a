#include "core/style/font_config_load.h"

#include <fontconfig/fontconfig.h>
#include <mutex>
#include <thread>

namespace tavora::style {

namespace {
// Joined at the latest when the process ends (a launch that hands its link to the running
// window returns from main before any font is registered).
struct Loader {
    std::thread thread;
    ~Loader()
    {
        if (thread.joinable())
            thread.join();
    }
};
std::mutex loadMutex;
Loader loader;
} // namespace

void startFontConfigLoad()
{
    const std::lock_guard lock(loadMutex);
    if (!loader.thread.joinable())
        loader.thread = std::thread([] { FcInit(); });
}

void finishFontConfigLoad()
{
    const std::lock_guard lock(loadMutex);
    if (loader.thread.joinable())
        loader.thread.join();
}

} // namespace tavora::style
