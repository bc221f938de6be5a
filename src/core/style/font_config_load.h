#pragma once

namespace tavora::style {

// The system's font configuration (fontconfig's XML files and its font caches, some 8 ms)
// is read on a thread of its own, started before the toolkit, so that the reading overlaps
// the toolkit's own start-up (platform plugin, display connection) instead of following it.
// `finishFontConfigLoad()` waits for it; every font registration calls it first, so nothing
// reads the configuration twice. Both are called on the UI thread; either may be called more
// than once, and the second without the first.
void startFontConfigLoad();
void finishFontConfigLoad();

} // namespace tavora::style
