#pragma once

namespace tavora::style {

// The system's font configuration (fontconfig's XML files and its font caches, some 8 ms)
// is read on a thread of its own, started before the toolkit, so that the reading overlaps
// the toolkit's own start-up (platform plugin, display connection) instead of following it.
// `finishFontConfigLoad()` waits for it; every font registration calls it first, so nothing
// reads the configuration twice. Both are safe to call more than once, or the second alone.
void startFontConfigLoad();
void finishFontConfigLoad();

} // namespace tavora::style
