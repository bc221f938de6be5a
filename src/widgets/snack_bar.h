#pragma once

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace tavora::app {
class SnackBarQueue;
}

namespace tavora::widgets {

// The program's one snackbar queue (3 seconds per bar).
app::SnackBarQueue& snackBarQueue();

// Shows `message` on a bar of `color` at the bottom of the window for 3 seconds; a new bar
// waits for the one on screen to finish.
void showSnackBar(const QString& message, const QColor& color);
// Hides the bar on screen at once (the next queued one, if any, then shows).
void closeSnackBar();

// The bar itself: an overlay child of the root window, along its bottom edge, full width and
// 45 high, text right to left in regular 14 white. It swallows clicks so that nothing under
// it reacts while it shows.
class SnackBarHost : public QWidget {
    Q_OBJECT
public:
    SnackBarHost(QWidget* root, app::SnackBarQueue& queue);

    QString message() const { return m_message; }
    QColor color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void place();
    void announce();

    QPointer<QWidget> m_root;
    QString m_message;
    QColor m_color;
};

// Puts the snackbar overlay on the application's root window; call once, when it exists.
SnackBarHost* installSnackBarHost(QWidget* root);

} // namespace tavora::widgets
