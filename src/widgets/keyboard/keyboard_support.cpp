/*
 * Turns Enter on the focused, enabled button into a click through an event filter on the
 * application, and starts the focus ring. A QApplication has to exist first, since both filters
 * hang on qApp.
 */
#include "widgets/keyboard/keyboard_support.h"

#include "widgets/keyboard/focus_ring.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

namespace tavora::widgets {

namespace {

class EnterPressesButtons : public QObject {
public:
    EnterPressesButtons()
        : QObject(qApp)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        // The keypad's Enter carries KeypadModifier, so that one is masked out; Ctrl+Enter and the
        // like pass through.
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (!button || button != QApplication::focusWidget() || !button->isEnabled())
            return false;
        button->click();
        return true;
    }
};

} // namespace

void installKeyboardSupport()
{
    // A repeated call finds the filter and adds no second one; the pointer clears when qApp
    // deletes it.
    static QPointer<EnterPressesButtons> enter;
    if (!enter)
        enter = new EnterPressesButtons;
    FocusRing::install();
}

} // namespace tavora::widgets
