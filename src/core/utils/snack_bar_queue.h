#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

namespace tavora::app {

// The order of the snackbars: one on screen at a time, each for a fixed duration; a new one
// waits for the one on screen to finish. It knows nothing of widgets: the host that draws the
// bar listens to `shown` and `hidden`.
class SnackBarQueue : public QObject {
    Q_OBJECT
public:
    static constexpr int defaultDurationMs = 3000;

    explicit SnackBarQueue(int durationMs = defaultDurationMs, QObject* parent = nullptr);

    // Queues a message; it shows at once when nothing is on screen.
    void show(const QString& message, const QColor& color);
    // Hides the one on screen at once; the next queued one (if any) shows.
    void closeCurrent();
    // Drops everything, the one on screen included (it is hidden).
    void clear();

    bool isShowing() const { return m_showing; }
    QString currentMessage() const { return m_current.message; }
    QColor currentColor() const { return m_current.color; }
    qsizetype pendingCount() const { return m_pending.size(); }
    int durationMs() const { return m_durationMs; }

Q_SIGNALS:
    void shown(const QString& message, const QColor& color);
    void hidden();

private:
    struct Entry {
        QString message;
        QColor color;
    };

    void showNext();

    int m_durationMs;
    QTimer m_timer;
    bool m_showing = false;
    Entry m_current;
    QList<Entry> m_pending;
};

} // namespace tavora::app
