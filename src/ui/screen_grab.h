#pragma once

#include <QImage>

class QWidget;

namespace tavora::shell {

// What the screen shows of `widget` right now, the video windows inside it included (a plain
// QWidget::grab() paints the widgets only, and the video lives in native windows of its own).
// The widget must be on screen and not covered by another window.
QImage grabShown(QWidget* widget);

} // namespace tavora::shell
