/*
 * Suspends and resumes the desktop's screensaver for one window at a time. The stored window id is
 * both the held flag and the argument the matching resume needs.
 */
#include "core/player/screen_wake_lock.h"

#include <QProcess>
#include <QStandardPaths>

namespace tavora::player {

void ScreenWakeLock::hold(quintptr windowId)
{
    if (windowId == m_windowId)
        return;
    // The old window is resumed before the new one is suspended, so the calls stay paired.
    release();
    if (windowId == 0)
        return;
    m_windowId = windowId;
    run("suspend", windowId);
}

void ScreenWakeLock::release()
{
    if (m_windowId == 0)
        return;
    run("resume", m_windowId);
    m_windowId = 0;
}

void ScreenWakeLock::run(const char* verb, quintptr windowId)
{
    // Tests and headless sessions have no screen to keep awake.
    if (qEnvironmentVariableIsSet("TAVORA_NO_WAKE_LOCK"))
        return;
    static const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-screensaver"));
    if (program.isEmpty())
        return;
    QProcess::startDetached(program, {QString::fromLatin1(verb), QStringLiteral("0x") + QString::number(windowId, 16)});
}

} // namespace tavora::player
