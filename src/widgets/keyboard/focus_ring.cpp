/*
 * Draws an outline around the focused widget while the keyboard is in use. follow() takes the new
 * focus widget from QApplication::focusChanged, moves the filters and connections over to it and
 * calls place(), which shows, moves or hides the overlay. eventFilter() sits on the whole
 * application: navigation keys turn m_keyboardMode on, a mouse press turns it off, and moves,
 * resizes, shows and hides around the target lead back to place(). It only observes events and
 * leaves them to their receivers.
 */
#include "widgets/keyboard/focus_ring.h"

#include "core/style/app_colors.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

using namespace tavora::style;

namespace tavora::widgets {

namespace {

FocusRing* g_ring = nullptr;

// The outline, drawn over its window and transparent for the mouse.
class RingOverlay : public QWidget {
public:
    explicit RingOverlay(QWidget* window)
        : QWidget(window)
    {
        setObjectName(QStringLiteral("focusRing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(AppColors::yellow0A, FocusRing::ringWidth));
        painter.setBrush(Qt::NoBrush);
        // A pen is centred on its path, so the path lies half a pen width inside: 2 / 2 = 1 pixel,
        // which keeps the whole line within the overlay.
        const qreal half = FocusRing::ringWidth / 2.0;
        painter.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), 8, 8);
    }
};

bool isNavigationKey(int key)
{
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return false;
    }
}

} // namespace

FocusRing* FocusRing::install()
{
    if (!g_ring)
        g_ring = new FocusRing;
    return g_ring;
}

FocusRing* FocusRing::instance()
{
    return g_ring;
}

FocusRing::FocusRing()
    : QObject(qApp)
{
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { follow(now); });
    // The ring is a child of qApp and goes with it; after that instance() returns null and
    // install() can build a new one.
    connect(this, &QObject::destroyed, [] { g_ring = nullptr; });
}

void FocusRing::follow(QWidget* now)
{
    // The old target is let go before m_target and m_view change, or the old view's scroll bars
    // would go on calling place().
    if (m_target)
        watchChain(m_target, false);
    if (m_view) {
        disconnect(m_view, nullptr, this, nullptr);
        disconnect(m_view->horizontalScrollBar(), nullptr, this, nullptr);
        disconnect(m_view->verticalScrollBar(), nullptr, this, nullptr);
        if (m_view->selectionModel())
            disconnect(m_view->selectionModel(), nullptr, this, nullptr);
    }
    m_target = now;
    m_view = qobject_cast<QAbstractItemView*>(now);
    if (m_target)
        watchChain(m_target, true);
    if (m_view) {
        auto later = [this] { place(); };
        connect(m_view->horizontalScrollBar(), &QScrollBar::valueChanged, this, later);
        connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, this, later);
        if (m_view->selectionModel())
            connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this, later);
    }
    place();
}

void FocusRing::watchChain(QWidget* widget, bool on)
{
    // A move or resize of the widget or of any container around it (a page scrolling) moves
    // the ring along.
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (on)
            w->installEventFilter(this);
        else
            w->removeEventFilter(this);
        if (w->isWindow())
            break;
    }
}

QRect FocusRing::targetRect() const
{
    if (!m_target)
        return {};
    if (m_view && m_view->currentIndex().isValid()) {
        // The cell is cut to the viewport, so a half-scrolled item gets a ring around its visible
        // part. With the item scrolled fully out, or no current item, the ring goes around the
        // whole widget.
        const QRect cell = m_view->visualRect(m_view->currentIndex()).intersected(m_view->viewport()->rect());
        if (!cell.isEmpty())
            return QRect(m_view->viewport()->mapTo(m_target->window(), cell.topLeft()), cell.size());
    }
    return QRect(m_target->mapTo(m_target->window(), QPoint(0, 0)), m_target->size());
}

void FocusRing::place()
{
    const bool wanted = m_keyboardMode && m_target && m_target->isVisible() && m_target->window()->isVisible();
    if (!wanted) {
        hideOverlay();
        return;
    }
    QWidget* window = m_target->window();
    // The overlay is a child of one window and cannot draw over another, so focus moving to a
    // different window needs a new one.
    if (!m_overlay || m_overlay->parentWidget() != window) {
        delete m_overlay;
        m_overlay = new RingOverlay(window);
    }
    // The outset is 2 + 2 = 4: a widget of 80x30 at (100, 50) gets an overlay of 88x38 at (96,
    // 46), with the line in its outer 2 pixels.
    const int outset = ringWidth + ringGap;
    QRect area = targetRect().adjusted(-outset, -outset, outset, outset);
    // A ring around a widget at the window's edge stays inside the window.
    area = area.intersected(window->rect());
    m_overlay->setGeometry(area);
    m_overlay->show();
    m_overlay->raise();
    m_overlay->update();
}

void FocusRing::hideOverlay()
{
    if (m_overlay)
        m_overlay->hide();
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        // The filter runs before the key moves the focus, so the ring may first appear on the
        // present target; focusChanged then carries it on.
        if (!m_keyboardMode && isNavigationKey(static_cast<QKeyEvent*>(event)->key())) {
            m_keyboardMode = true;
            place();
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (m_keyboardMode && watched->isWidgetType()) {
            m_keyboardMode = false;
            hideOverlay();
        }
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        // place() itself moves and shows the overlay, so the overlay's own events are left out
        // here.
        if (m_target && watched->isWidgetType() && m_keyboardMode && watched != m_overlay.data()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget == m_target || widget->isAncestorOf(m_target))
                place();
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tavora::widgets
