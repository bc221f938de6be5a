#pragma once

namespace tavora::shell {

class MyApp;

// The window-wide keys: Ctrl+F opens the search page (as the side menu's search item does),
// Alt+Right goes back (right to left, the way back points right), and Escape, when nothing
// inside the window used it, leaves the title bar's full screen.
void installAppKeys(MyApp& app);

} // namespace tavora::shell
