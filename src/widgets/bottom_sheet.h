#pragma once

#include <QPointer>
#include <QPropertyAnimation>
#include <QWidget>

class QScrollArea;

namespace tavora::widgets {

// A sheet raised from the bottom of the window over a dimming veil that covers the whole
// window. The sheet is `width` wide (centred), dark, with rounded top corners, as tall as its
// content needs (at most 80 % of the window, scrolling beyond). It slides up when opened and
// down when closed. It closes on a tap on the veil, on Escape, or when its content calls
// dismiss(); `closed` is emitted once, as closing starts, and the sheet deletes itself when it
// is out of sight.
class BottomSheet : public QWidget {
    Q_OBJECT
    Q_PROPERTY(qreal progress READ progress WRITE setProgress)
public:
    // Opens `content` in a sheet over the window of `anchor`; the sheet owns `content`.
    // `widthFactor` is the sheet's share of the window's width (0.4 for 40 %).
    static BottomSheet* open(QWidget* anchor, QWidget* content, qreal widthFactor);

    // The width the content of a sheet opened over `anchor`'s window with `widthFactor` gets.
    static int contentWidth(const QWidget* anchor, qreal widthFactor);

    // The sheet that holds `child`, if any.
    static BottomSheet* of(const QWidget* child);

    // Closes the sheet (once; later calls do nothing).
    void dismiss();
    [[nodiscard]] bool isClosing() const { return m_closing; }

    // The dark panel and the content inside it.
    [[nodiscard]] QWidget* panel() const { return m_panel; }
    [[nodiscard]] QWidget* content() const { return m_content; }

    // 0 hidden below the window … 1 fully raised.
    [[nodiscard]] qreal progress() const { return m_progress; }
    void setProgress(qreal progress);

Q_SIGNALS:
    void closed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    BottomSheet(QWidget* window, QWidget* content, qreal widthFactor);
    void place();

    QWidget* m_panel = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_content = nullptr;
    qreal m_widthFactor;
    qreal m_progress = 0;
    bool m_closing = false;
    bool m_pressOnVeil = false;
    QPropertyAnimation m_slide;
    QPointer<QWidget> m_previousFocus;
};

} // namespace tavora::widgets
