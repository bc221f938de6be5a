#pragma once

#include <QWidget>

class QAbstractButton;

namespace tavora::widgets {

// The window's own title bar: logo, "Tavora", then minimise, full screen and close.
// Dragging anywhere on it moves the window.
class DesktopCustomTitleBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int barHeight = 38;

    explicit DesktopCustomTitleBar(QWidget* parent = nullptr);

    [[nodiscard]] bool isFullScreen() const { return m_isFullScreen; }
    [[nodiscard]] QAbstractButton* minimiseButton() const { return m_minimise; }
    [[nodiscard]] QAbstractButton* fullScreenButton() const { return m_fullScreen; }
    [[nodiscard]] QAbstractButton* closeButton() const { return m_close; }

    // What the full-screen button does (Escape uses it too).
    void toggleFullScreen();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool m_isFullScreen = false;
    QAbstractButton* m_minimise = nullptr;
    QAbstractButton* m_fullScreen = nullptr;
    QAbstractButton* m_close = nullptr;
};

} // namespace tavora::widgets
