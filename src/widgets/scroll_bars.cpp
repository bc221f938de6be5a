/*
 * Styles a scroll area's bars and floats a second vertical bar over its viewport. The area's own
 * bar is switched off but stays the model: the overlay copies its range and steps, and the two
 * pass values to each other through valueChanged. Whether the overlay shows is decided in
 * refresh() from the range, m_awake with its idle timer, m_pointerInside and a held handle. Events
 * and value changes only update that state and then call it.
 */
#include "widgets/scroll_bars.h"

#include "core/style/app_colors.h"
#include "widgets/drag_scroll.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

using namespace tavora::style;

namespace tavora::widgets {

namespace {

// The same 8 pixels stand in barStyle(), so change both together; the handle's radius of 4 is half
// of it, which rounds its ends fully.
constexpr int barWidth = 8;
constexpr int idleHideMs = 1200;

QString barStyle()
{
    return QStringLiteral("QScrollBar:vertical { background: transparent; width: 8px; margin: 0; }"
                          "QScrollBar:horizontal { background: transparent; height: 8px; margin: 0; }"
                          "QScrollBar::handle { background: %1; border-radius: 4px; }"
                          "QScrollBar::handle:vertical { min-height: 40px; }"
                          "QScrollBar::handle:horizontal { min-width: 40px; }"
                          "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }"
                          "QScrollBar::add-page, QScrollBar::sub-page { background: none; }")
        .arg(AppColors::grey53.name());
}

// A vertical bar drawn over the area's viewport that mirrors the area's own (hidden) bar.
class OverlayScrollBar : public QScrollBar {
public:
    // The bar is the area's child and is deleted with it.
    OverlayScrollBar(QAbstractScrollArea* area)
        : QScrollBar(Qt::Vertical, area)
        , m_area(area)
        , m_model(area->verticalScrollBar())
    {
        setObjectName(QStringLiteral("overlayScrollBar"));
        setStyleSheet(barStyle());
        setCursor(Qt::ArrowCursor);
        m_idle.setSingleShot(true);
        m_idle.setInterval(idleHideMs);
        connect(&m_idle, &QTimer::timeout, this, [this] { refresh(); });

        // The range must come before the value, because setValue() clamps: with the default
        // maximum of 99, a position of 500 would be cut to 99.
        syncRange();
        setValue(m_model->value());
        connect(m_model, &QScrollBar::rangeChanged, this, [this] { syncRange(); });
        connect(m_model, &QScrollBar::valueChanged, this, [this](int value) {
            // The equality checks here and in the connection below stop a value from bouncing
            // between the two bars.
            if (this->value() != value)
                setValue(value);
            wake();
        });
        connect(this, &QScrollBar::valueChanged, m_model, [this](int value) {
            if (m_model->value() != value)
                m_model->setValue(value);
        });
        area->installEventFilter(this);
        area->viewport()->installEventFilter(this);
        // An explicit hide keeps the bar from appearing together with the area when the area is
        // first shown.
        hide();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::LayoutDirectionChange:
            place();
            break;
        case QEvent::Enter:
            m_pointerInside = true;
            wake();
            break;
        case QEvent::Leave:
            // A Leave from the viewport is ignored, since it also comes when the pointer moves
            // onto this bar. Leaving the area starts the timer, so the bar stays for another 1200
            // ms.
            if (watched == m_area) {
                m_pointerInside = false;
                m_idle.start();
            }
            break;
        default:
            break;
        }
        return QScrollBar::eventFilter(watched, event);
    }

    void enterEvent(QEnterEvent* event) override
    {
        m_pointerInside = true;
        QScrollBar::enterEvent(event);
    }

private:
    void syncRange()
    {
        setRange(m_model->minimum(), m_model->maximum());
        // The page step sets the handle's length: with a range of 0 to 900 and a page of 300 it
        // takes 300 / (900 + 300), a quarter of the track.
        setPageStep(m_model->pageStep());
        setSingleStep(m_model->singleStep());
        refresh();
    }

    void wake()
    {
        m_awake = true;
        // The timer must be running before refresh(), which would otherwise clear m_awake again
        // when the pointer is outside.
        m_idle.start();
        refresh();
    }

    void refresh()
    {
        // On timeout the single-shot timer is no longer active, so this ends the waking unless the
        // pointer or a held handle keeps the bar up.
        if (!m_idle.isActive() && !m_pointerInside && !isSliderDown())
            m_awake = false;
        // Content that fits has an equal minimum and maximum, and then the bar stays hidden
        // whatever the pointer does.
        const bool show = maximum() > minimum() && (m_awake || m_pointerInside || isSliderDown());
        if (show) {
            place();
            QScrollBar::show();
            // The bar and the viewport are siblings, so it has to be raised to lie above the
            // content.
            raise();
        } else {
            QScrollBar::hide();
        }
    }

    void place()
    {
        const QRect box = m_area->viewport()->geometry();
        const bool rtl = m_area->layoutDirection() == Qt::RightToLeft;
        // QRect::right() is the last column inside, hence the + 1: a viewport from 0 and 300 wide
        // gives 299 + 1 - 8 = 292.
        const int x = rtl ? box.left() : box.right() + 1 - barWidth;
        setGeometry(x, box.top(), barWidth, box.height());
    }

    QAbstractScrollArea* m_area;
    QScrollBar* m_model;
    QTimer m_idle;
    bool m_awake = false;
    bool m_pointerInside = false;
};

} // namespace

void styleScrollBars(QAbstractScrollArea* area)
{
    // Every styled area also scrolls with a mouse drag.
    enableDragScroll(area);
    // A page's scroll area is no stop of the Tab chain: Tab goes to the controls inside it,
    // and the area scrolls each one into view. (Card rows and grids keep their stop: the
    // arrow keys move between their items.)
    if (qobject_cast<QScrollArea*>(area))
        area->setFocusPolicy(Qt::NoFocus);
    static const QString style = barStyle();
    area->verticalScrollBar()->setStyleSheet(style);
    area->horizontalScrollBar()->setStyleSheet(style);
    // A second call stops at the policy that the first one set; the child lookup covers an area
    // whose policy was turned on again in between.
    if (area->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff &&
        !area->findChild<QScrollBar*>(QStringLiteral("overlayScrollBar"), Qt::FindDirectChildrenOnly)) {
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        new OverlayScrollBar(area);
    }
}

} // namespace tavora::widgets
