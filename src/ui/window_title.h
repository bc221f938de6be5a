#pragma once

#include <QString>

class QWidget;

namespace tavora::shell {

// The window's title for the page at `path`: "Tavora — <title>", where the title is the
// page's own window title when it set one (a title page names its film), else the page's name;
// "Tavora" alone for the start screen and unknown paths.
QString windowTitleFor(const QString& path, const QWidget* page);

} // namespace tavora::shell
