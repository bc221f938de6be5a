/*
 * Sizes, places and shows the main window through the attached handle. init() lets the event loop
 * turn once, works out the options from the handle's current size, applies them one by one, and
 * shows and focuses the window last.
 */
#include "core/utils/window_manager_helper.h"

#include <QCoroTimer>
#include <QTimer>

namespace tavora::app {

WindowManagerHelper::WindowOptions WindowManagerHelper::windowOptions(QSizeF currentBounds)
{
    WindowOptions options;
    // Both factors apply to the size passed in: 1280 × 720 gives 1049.6 × 633.6, which also
    // becomes the minimum.
    options.size = QSizeF(currentBounds.width() * 0.82, currentBounds.height() * 0.88);
    options.minimumSize = options.size;
    options.title = QStringLiteral("Tavora");
    return options;
}

QPointF WindowManagerHelper::centred(QSizeF size, const QRect& screen)
{
    return {screen.x() + (screen.width() - size.width()) / 2.0, screen.y() + (screen.height() - size.height()) / 2.0};
}

QCoro::Task<> WindowManagerHelper::init()
{
    // The window system is ready once the event loop has turned once.
    QTimer ready;
    ready.setSingleShot(true);
    ready.start(0);
    co_await ready;
    // The handle is read after the wait, so one attached meanwhile still counts; without one
    // nothing is applied.
    if (!m_handle)
        co_return;

    const WindowOptions options = windowOptions(m_handle->currentSize());
    m_handle->leaveSpecialStates();
    m_handle->setSize(options.size);
    if (options.center)
        m_handle->moveTo(centred(options.size, m_handle->availableScreenGeometry()));
    m_handle->setMinimumSize(options.minimumSize);
    m_handle->setAlwaysOnTop(options.alwaysOnTop);
    m_handle->setShownInTaskbar(!options.skipTaskbar);
    m_handle->setTitle(options.title);
    m_handle->setNativeTitleBarHidden(options.titleBarHidden);
    m_handle->show();
    m_handle->focus();
}

} // namespace tavora::app
