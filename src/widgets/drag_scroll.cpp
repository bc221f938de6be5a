/*
 * Turns a left-button drag into scrolling by watching mouse events for the whole application.
 * enableDragScroll() marks an area with a dynamic property and makes sure the single DragScroller
 * exists. A press records a candidate widget, a move past the threshold picks the area and cancels
 * the press, later moves set the scroll bars, and a release ends it. m_target set with m_area null
 * means a press that may still become a click; m_area set means a drag is running.
 */
#include "widgets/drag_scroll.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTextEdit>

namespace tavora::widgets {

namespace {

const char* const dragProperty = "tavoraDragScroll";
constexpr int dragThreshold = 6;

// Widgets whose own press-and-move means something else (selecting text, moving a handle).
bool keepsItsOwnDrag(QWidget* widget)
{
    // Walks up from the pressed widget because a press often lands on an inner child, such as the
    // editor inside a spin box. The walk ends at the nearest marked area, so what lies outside
    // that area has no say.
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
            qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QComboBox*>(w))
            return true;
        if (qobject_cast<QAbstractSlider*>(w) && !qobject_cast<QScrollBar*>(w))
            return true;
        if (auto* label = qobject_cast<QLabel*>(w);
            label && (label->textInteractionFlags() & Qt::TextSelectableByMouse))
            return true;
        if (w->property(dragProperty).toBool())
            return false;
        if (w->isWindow())
            return false;
    }
    return false;
}

bool canScroll(QAbstractScrollArea* area, Qt::Orientation axis)
{
    const QScrollBar* bar = axis == Qt::Horizontal ? area->horizontalScrollBar() : area->verticalScrollBar();
    // Content that fits gives the bar an empty range, and the search then goes on to an outer
    // area.
    return bar->maximum() > bar->minimum();
}

// The innermost drag-scroll area around `widget` that can move along `axis`.
QAbstractScrollArea* areaFor(QWidget* widget, Qt::Orientation axis)
{
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        auto* area = qobject_cast<QAbstractScrollArea*>(w);
        // The viewport test leaves out the area's own scroll bars: they are children of the area
        // but not of its viewport, so pulling a handle does not also drag the content.
        if (area && area->property(dragProperty).toBool() && canScroll(area, axis) &&
            (area->viewport() == widget || area->viewport()->isAncestorOf(widget)))
            return area;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

class DragScroller : public QObject {
public:
    DragScroller()
        : QObject(qApp)
    {
        qApp->installEventFilter(this);
    }

    bool dragging() const { return m_area != nullptr; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A filter on the application also sees events sent to objects that are not widgets, such
        // as native window objects, and the cast below needs a real widget. m_sending lets the
        // release made by cancelPress() through untouched.
        if (m_sending || !watched->isWidgetType())
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            return press(static_cast<QWidget*>(watched), static_cast<QMouseEvent*>(event));
        case QEvent::MouseMove:
            return move(static_cast<QMouseEvent*>(event));
        case QEvent::MouseButtonRelease:
            return release(static_cast<QMouseEvent*>(event));
        default:
            return false;
        }
    }

private:
    bool press(QWidget* target, QMouseEvent* event)
    {
        m_area = nullptr;
        m_target = nullptr;
        if (event->button() != Qt::LeftButton || keepsItsOwnDrag(target))
            return false;
        m_target = target;
        m_start = event->globalPosition().toPoint();
        // The press is passed on so that the widget reacts as usual; it may still turn out to be a
        // click.
        return false;
    }

    bool move(QMouseEvent* event)
    {
        if (!m_target || !(event->buttons() & Qt::LeftButton))
            return false;
        const QPoint delta = event->globalPosition().toPoint() - m_start;
        if (!m_area) {
            // A move of (4, 2) has length 6 and is still a click; (4, 3) has length 7 and starts a
            // horizontal drag. Equal distances count as vertical.
            if (delta.manhattanLength() <= dragThreshold)
                return false;
            const Qt::Orientation axis = qAbs(delta.x()) > qAbs(delta.y()) ? Qt::Horizontal : Qt::Vertical;
            m_area = areaFor(m_target, axis);
            if (!m_area) {
                // Nothing can scroll that way, so the rest of this gesture is left to the widget
                // until the next press.
                m_target = nullptr;
                return false;
            }
            m_startH = m_area->horizontalScrollBar()->value();
            m_startV = m_area->verticalScrollBar()->value();
            cancelPress(event);
        }
        // The content follows the pointer; a right-to-left area's horizontal bar runs the other way.
        const int direction = m_area->isRightToLeft() ? 1 : -1;
        // Positions are worked out from the press and the starting values, not step by step, so
        // clamping at an end adds no drift. From a value of 100, a pointer 20 to the right gives
        // 80 left to right and 120 right to left.
        m_area->horizontalScrollBar()->setValue(m_startH + direction * delta.x());
        m_area->verticalScrollBar()->setValue(m_startV - delta.y());
        return true;
    }

    bool release(QMouseEvent* event)
    {
        // Read before m_area is cleared. The left release after a drag is swallowed because the
        // pressed widget already got one from cancelPress().
        const bool wasDragging = m_area != nullptr;
        m_area = nullptr;
        m_target = nullptr;
        return wasDragging && event->button() == Qt::LeftButton;
    }

    // The widget under the press gets a release far outside itself, so a button lets go
    // without clicking and a card row sees no tap.
    void cancelPress(QMouseEvent* event)
    {
        if (!m_target)
            return;
        const QPointF outside(-100000, -100000);
        QMouseEvent cancel(QEvent::MouseButtonRelease, outside, m_target->mapToGlobal(outside), Qt::LeftButton,
                           Qt::NoButton, event->modifiers());
        // sendEvent() runs through this same filter. Without the flag, release() would clear
        // m_area in the middle of move(), which uses it right after this call.
        m_sending = true;
        QApplication::sendEvent(m_target, &cancel);
        m_sending = false;
    }

    // Guarded pointers, since either widget may be deleted between two mouse events.
    QPointer<QWidget> m_target;
    QPointer<QAbstractScrollArea> m_area;
    QPoint m_start;
    int m_startH = 0;
    int m_startV = 0;
    bool m_sending = false;
};

DragScroller* scroller()
{
    // The scroller is a child of qApp and goes with it; the guarded pointer then reads null, and a
    // later application object gets a new one.
    static QPointer<DragScroller> instance;
    if (!instance)
        instance = new DragScroller;
    return instance;
}

} // namespace

void enableDragScroll(QAbstractScrollArea* area)
{
    if (!area)
        return;
    scroller();
    area->setProperty(dragProperty, true);
}

bool isDragScrolling()
{
    return scroller()->dragging();
}

} // namespace tavora::widgets
