#pragma once

#include <QCoroTask>
#include <QRect>
#include <QSizeF>
#include <QString>

namespace tavora::app {

// What the window helper needs of the platform window. The UI library adapts the main
// widget to it; tests give a recording fake.
class WindowHandle {
public:
    virtual ~WindowHandle() = default;
    virtual QSizeF currentSize() const = 0; // logical pixels
    virtual QRect availableScreenGeometry() const = 0;
    virtual void leaveSpecialStates() = 0; // full screen, maximised, minimised
    virtual void setSize(QSizeF size) = 0;
    virtual void setMinimumSize(QSizeF size) = 0;
    virtual void moveTo(QPointF topLeft) = 0;
    virtual void setAlwaysOnTop(bool on) = 0;
    virtual void setShownInTaskbar(bool on) = 0;
    virtual void setTitle(const QString& title) = 0;
    virtual void setNativeTitleBarHidden(bool hidden) = 0;
    virtual void show() = 0;
    virtual void focus() = 0;
};

// Sizes, titles and shows the main window: 0.82 × the width and 0.88 × the height of the
// size the window was first created with, centred, never smaller than that.
class WindowManagerHelper {
public:
    struct WindowOptions {
        QSizeF size;
        bool center = true;
        QSizeF minimumSize;
        bool alwaysOnTop = false;
        bool skipTaskbar = false;
        QString title;
        bool titleBarHidden = true;
    };

    // The native window's first size: the helper scales this one.
    static constexpr QSizeF firstWindowSize{1280, 720};

    static WindowOptions windowOptions(QSizeF currentBounds);
    static QPointF centred(QSizeF size, const QRect& screen);

    void attach(WindowHandle* handle) { m_handle = handle; }
    [[nodiscard]] WindowHandle* handle() const { return m_handle; }

    // Waits for the window system, applies the options, then shows and focuses the window.
    QCoro::Task<> init();

private:
    WindowHandle* m_handle = nullptr;
};

} // namespace tavora::app
