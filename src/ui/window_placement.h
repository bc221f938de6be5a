#pragma once

#include <QString>

class QWidget;

namespace tavora::shell {

// Where the main window was and how big it was, kept between runs in the user's own
// configuration folder ("window.ini" beside the program's other files; never the service
// settings file). Saved when the window closes (not while it is in full screen); applied once,
// when the window first shows, if it still fits on a screen.
void followWindowPlacement(QWidget* window);

// The file the placement is kept in.
QString windowPlacementFile();

} // namespace tavora::shell
