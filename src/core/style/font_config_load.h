#pragma once

namespace tavora::style {

// The system's font configuration (fontconfig's XML files and its font caches, some 8 ms)
// is read on a thread of its own, started before the toolkit, so that the reading overlaps
// the toolkit's own start-up (platform plugin, display connection) instead of following it.
// `finishFontConfigLoad()` waits for it; every font registration calls it first, so nothing
// reads the configuration twice. Either may be called more than once, and the second without
// the first.
void startFontConfigLoad();
void finishFontConfigLoad();

// Once the QApplication is made, the interface fonts are registered (registerAppFonts(), some
// 7 ms with the system's font list) on a thread of their own while the window is built: Qt's
// font database may be filled from any thread. `finishAppFontsLoad()` waits for it. It must
// come before any text is measured (a font looked up before the registration would stay cached
// as its fallback) and before the QApplication goes. Both are called on the UI thread; waiting
// without a start does nothing.
void startAppFontsLoad();
[[nodiscard]] bool appFontsLoading(); // started and not waited for yet
void finishAppFontsLoad();

} // namespace tavora::style
