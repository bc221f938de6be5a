/*
 * Copies a widget's rectangle out of the screen's picture of its window, or paints the widget
 * itself when it is hidden or has no screen.
 */
#include "ui/screen_grab.h"

#include <QScreen>
#include <QWidget>

namespace tavora::shell {

QImage grabShown(QWidget* widget)
{
    QWidget* window = widget->window();
    QScreen* screen = window->screen();
    if (!screen || !widget->isVisible())
        return widget->grab().toImage();
    const QPoint at = widget->mapTo(window, QPoint(0, 0));
    return screen->grabWindow(window->winId(), at.x(), at.y(), widget->width(), widget->height()).toImage();
}

} // namespace tavora::shell
