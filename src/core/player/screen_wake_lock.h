#pragma once

#include <QString>

namespace tavora::player {

// Keeps the display from blanking while a video plays. mpv cannot do it for an embedded view
// (its own screensaver control lives in its window outputs, which "vo=libmpv" has none of), so
// this asks the desktop through xdg-screensaver for the window that shows the video. The
// helper runs detached; nothing waits on it. Without it the lock does nothing.
class ScreenWakeLock {
public:
    ScreenWakeLock() = default;
    ~ScreenWakeLock() { release(); }
    ScreenWakeLock(const ScreenWakeLock&) = delete;
    ScreenWakeLock& operator=(const ScreenWakeLock&) = delete;

    // Holds the lock for the native window `windowId` (0 releases it).
    void hold(quintptr windowId);
    void release();
    [[nodiscard]] bool isHeld() const { return m_windowId != 0; }

private:
    void run(const char* verb, quintptr windowId);

    quintptr m_windowId = 0;
};

} // namespace tavora::player
