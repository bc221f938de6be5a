/*
 * Passes the window helper's calls on to a QWidget, turning its fractional sizes and positions
 * into whole pixels and its switches into Qt window flags.
 */
#pragma once

#include "core/utils/window_manager_helper.h"

#include <QPointer>
#include <QWidget>

namespace tavora::shell {

// The window helper's view of the main widget.
class WidgetWindowHandle : public app::WindowHandle {
public:
    explicit WidgetWindowHandle(QWidget* window)
        : m_window(window)
    {
    }

    // Gives the helper's firstWindowSize, whatever size the widget has at the moment.
    QSizeF currentSize() const override { return app::WindowManagerHelper::firstWindowSize; }
    QRect availableScreenGeometry() const override;
    void leaveSpecialStates() override { m_window->setWindowState(Qt::WindowNoState); }
    void setSize(QSizeF size) override;
    void setMinimumSize(QSizeF size) override;
    void moveTo(QPointF topLeft) override { m_window->move(topLeft.toPoint()); }
    // Qt hides a visible window when its flags change, so show() has to come after this and the
    // other flag setters.
    void setAlwaysOnTop(bool on) override { m_window->setWindowFlag(Qt::WindowStaysOnTopHint, on); }
    void setShownInTaskbar(bool on) override { m_window->setWindowFlag(Qt::Tool, !on); }
    void setTitle(const QString& title) override { m_window->setWindowTitle(title); }
    void setNativeTitleBarHidden(bool hidden) override { m_window->setWindowFlag(Qt::FramelessWindowHint, hidden); }
    void show() override { m_window->show(); }
    void focus() override
    {
        m_window->raise();
        m_window->activateWindow();
    }

private:
    // Not owned; the widget must still exist whenever a method that uses it is called.
    QPointer<QWidget> m_window;
};

} // namespace tavora::shell
