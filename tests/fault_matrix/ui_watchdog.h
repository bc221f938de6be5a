#pragma once

// Measures how late a 10 ms timer on the UI thread fires while it runs: the longest lateness
// is the longest the thread was kept from its events.

#include <QByteArray>
#include <QElapsedTimer>
#include <QTimer>
#include <QtGlobal>

#include <algorithm>

namespace faultmatrix {

class UiWatchdog {
public:
    static constexpr int tickMs = 10;

    // The bound a row's stall must stay under: $TAVORA_UI_STALL_MS, else 50 ms.
    static int boundMs()
    {
        bool ok = false;
        const int fromEnv = qEnvironmentVariableIntValue("TAVORA_UI_STALL_MS", &ok);
        return ok && fromEnv > 0 ? fromEnv : 50;
    }

    UiWatchdog()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(tickMs);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.elapsed();
            m_worst = std::max(m_worst, now - m_last - tickMs);
            m_last = now;
        });
    }

    void start()
    {
        m_worst = 0;
        m_clock.start();
        m_last = 0;
        m_timer.start();
    }

    // Stops and returns the longest lateness in milliseconds.
    qint64 stop()
    {
        m_timer.stop();
        // The time since the last tick counts too.
        m_worst = std::max(m_worst, m_clock.elapsed() - m_last - tickMs);
        return m_worst;
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_worst = 0;
};

} // namespace faultmatrix
