#pragma once

#include <QPointer>
#include <QWidget>

class QAbstractItemView;

namespace tavora::widgets {

// The one focus ring of the program: a yellow rounded outline drawn over whatever widget holds
// the keyboard focus, while the viewer works with the keyboard. A mouse press hides it until
// the next Tab, Shift+Tab or arrow key. In an item view (a poster row or grid) it surrounds the
// current item instead of the whole view.
//
// Pages do nothing for it: `FocusRing::install()` at start-up follows the application's focus.
class FocusRing : public QObject {
    Q_OBJECT
public:
    static FocusRing* install();
    static FocusRing* instance();

    // Whether the ring is on screen, and around what (in the ring's window's coordinates).
    [[nodiscard]] bool isShown() const { return m_overlay && m_overlay->isVisible(); }
    // The outline itself (a child of the focused widget's window), or null before it is needed.
    [[nodiscard]] QWidget* overlay() const { return m_overlay; }
    [[nodiscard]] QWidget* target() const { return m_target; }
    [[nodiscard]] bool keyboardMode() const { return m_keyboardMode; }

    // The ring's width and its gap outside the widget's edge.
    static constexpr int ringWidth = 2;
    static constexpr int ringGap = 2;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FocusRing();
    void follow(QWidget* now);
    void place();
    void hideOverlay();
    void watchChain(QWidget* widget, bool on);
    QRect targetRect() const;

    QPointer<QWidget> m_overlay;
    QPointer<QWidget> m_target;
    QPointer<QAbstractItemView> m_view;
    bool m_keyboardMode = false;
};

} // namespace tavora::widgets
