#include "ui/widget_window_handle.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtMath>

namespace tavora::shell {

QRect WidgetWindowHandle::availableScreenGeometry() const
{
    QScreen* screen = m_window->screen() ? m_window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
}

// Widgets take whole logical pixels: the window is rounded up, so it is never smaller
// than the computed size.
void WidgetWindowHandle::setSize(QSizeF size)
{
    m_window->resize(qCeil(size.width()), qCeil(size.height()));
}

void WidgetWindowHandle::setMinimumSize(QSizeF size)
{
    m_window->setMinimumSize(qCeil(size.width()), qCeil(size.height()));
}

} // namespace tavora::shell
