// Built into every test program of the sanitized build, and only there.
//
// Under Xvfb the video view draws through Mesa's software driver, which links LLVM. Mesa
// closes the driver, and LLVM with it, when the display closes; the two blocks LLVM keeps from
// its own start-up are then reported at exit with unnamed frames, which no suppression can
// match. Opening the driver first, never to be closed, keeps it and LLVM mapped to the end of
// the process, so "leak:libLLVM" in lsan.supp names them. A machine without the driver simply
// skips this.
#include <dlfcn.h>

namespace {

const bool glDriverKept = [] {
    const char* const drivers[] = {
        "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
        "/usr/lib/aarch64-linux-gnu/dri/swrast_dri.so",
        "/usr/lib64/dri/swrast_dri.so",
    };
    for (const char* driver : drivers) {
        if (dlopen(driver, RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE))
            return true;
    }
    return false;
}();

} // namespace
