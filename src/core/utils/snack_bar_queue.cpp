/*
 * Shows queued messages one by one: show appends, showNext takes the oldest and starts the timer,
 * and its timeout closes the current one and moves on.
 */
#include "core/utils/snack_bar_queue.h"

namespace tavora::app {

SnackBarQueue::SnackBarQueue(int durationMs, QObject* parent)
    : QObject(parent)
    , m_durationMs(durationMs)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &SnackBarQueue::closeCurrent);
}

void SnackBarQueue::show(const QString& message, const QColor& color)
{
    m_pending.append({message, color});
    if (!m_showing)
        showNext();
}

void SnackBarQueue::closeCurrent()
{
    if (!m_showing)
        return;
    m_timer.stop();
    // Cleared before hidden is emitted, so a slot may call show again.
    m_showing = false;
    m_current = {};
    Q_EMIT hidden();
    showNext();
}

void SnackBarQueue::clear()
{
    // Emptied first, otherwise closeCurrent would show the next entry.
    m_pending.clear();
    closeCurrent();
}

void SnackBarQueue::showNext()
{
    if (m_showing || m_pending.isEmpty())
        return;
    m_current = m_pending.takeFirst();
    m_showing = true;
    m_timer.start(m_durationMs);
    Q_EMIT shown(m_current.message, m_current.color);
}

} // namespace tavora::app
