/*
 * Shows a content widget in a panel that slides up over its window, with one number, `progress`,
 * driving both the motion and the dimming. open() builds the sheet as a child of the window and
 * animates `progress` from 0 to 1; setProgress() takes each step, moves the panel through place()
 * and repaints the veil. dismiss() runs it back to 0 and then deletes the sheet. The event filter
 * calls place() again when the window is resized.
 */
#include "widgets/bottom_sheet.h"

#include "core/style/app_colors.h"
#include "widgets/scroll_bars.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace tavora::style;

namespace tavora::widgets {

namespace {

constexpr int cornerRadius = 20;
constexpr int sidePadding = 20;
constexpr int topPadding = 28; // room for the handle
constexpr int bottomPadding = 20;
constexpr qreal maxHeightShare = 0.8;
constexpr int openMs = 220;
constexpr int closeMs = 180;
constexpr int veilAlpha = 138; // black at 54 %
const QColor sheetColor = AppColors::black26;

// The dark panel: rounded top corners and a small handle at the top.
class SheetPanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = rect();
        QPainterPath path;
        path.moveTo(box.left(), box.bottom() + 1);
        path.lineTo(box.left(), box.top() + cornerRadius);
        // Qt counts angles counter-clockwise from three o'clock: a start of 180 with a sweep of
        // -90 goes from the left edge up to the top edge. The right corner carries on from 90 to
        // 0.
        path.arcTo(QRectF(box.left(), box.top(), 2 * cornerRadius, 2 * cornerRadius), 180, -90);
        path.lineTo(box.right() + 1 - cornerRadius, box.top());
        path.arcTo(QRectF(box.right() + 1 - 2 * cornerRadius, box.top(), 2 * cornerRadius, 2 * cornerRadius), 90, -90);
        path.lineTo(box.right() + 1, box.bottom() + 1);
        path.closeSubpath();
        painter.fillPath(path, sheetColor);
        const QRectF handle(box.center().x() - 18, 12, 36, 4);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppColors::grey53);
        painter.drawRoundedRect(handle, 2, 2);
    }
};

} // namespace

// Takes `content` over in either case: without a window it is deleted, so the caller must not use
// it after a null result.
BottomSheet* BottomSheet::open(QWidget* anchor, QWidget* content, qreal widthFactor)
{
    QWidget* window = anchor ? anchor->window() : nullptr;
    if (!window) {
        delete content;
        return nullptr;
    }
    auto* sheet = new BottomSheet(window, content, widthFactor);
    sheet->show();
    sheet->raise();
    // Needed for Escape to reach keyPressEvent(). The constructor has already noted the earlier
    // focus, which dismiss() gives back.
    sheet->setFocus(Qt::PopupFocusReason);
    sheet->m_slide.setDuration(openMs);
    sheet->m_slide.setEasingCurve(QEasingCurve::OutCubic);
    sheet->m_slide.setStartValue(0.0);
    sheet->m_slide.setEndValue(1.0);
    sheet->m_slide.start();
    return sheet;
}

// Must agree with `innerWidth` in place(): a window 1000 wide with a factor of 0.4 gives 400 - 40
// = 360.
int BottomSheet::contentWidth(const QWidget* anchor, qreal widthFactor)
{
    const QWidget* window = anchor ? anchor->window() : nullptr;
    const int windowWidth = window ? window->width() : 0;
    return qMax(1, qRound(windowWidth * widthFactor) - 2 * sidePadding);
}

BottomSheet* BottomSheet::of(const QWidget* child)
{
    for (QWidget* w = child ? child->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto* sheet = qobject_cast<BottomSheet*>(w))
            return sheet;
    }
    return nullptr;
}

BottomSheet::BottomSheet(QWidget* window, QWidget* content, qreal widthFactor)
    : QWidget(window)
    , m_content(content)
    , m_widthFactor(widthFactor)
    , m_slide(this, "progress")
{
    setObjectName(QStringLiteral("bottomSheet"));
    setFocusPolicy(Qt::StrongFocus);
    // A screen reader names the sheet after what it holds.
    setAccessibleName(content && !content->accessibleName().isEmpty() ? content->accessibleName()
                                                                      : QStringLiteral("برگه"));
    m_previousFocus = window->focusWidget();

    m_panel = new SheetPanel(this);
    m_panel->setObjectName(QStringLiteral("bottomSheetPanel"));
    m_panel->setLayoutDirection(Qt::RightToLeft);
    auto* column = new QVBoxLayout(m_panel);
    column->setContentsMargins(sidePadding, topPadding, sidePadding, bottomPadding);
    m_scroll = new QScrollArea(m_panel);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // See-through by palette, not by a style sheet: a sheet would restyle inputs in the content.
    m_scroll->viewport()->setAutoFillBackground(false);
    styleScrollBars(m_scroll);
    m_scroll->setWidget(content);
    // setWidget() switches this on, so it is switched off only afterwards; otherwise the content
    // would paint its own background over the panel.
    content->setAutoFillBackground(false);
    column->addWidget(m_scroll);

    setGeometry(window->rect());
    window->installEventFilter(this);
    place();
}

void BottomSheet::setProgress(qreal progress)
{
    m_progress = progress;
    place();
    update();
}

void BottomSheet::place()
{
    if (!m_panel)
        return;
    // For a window of 1000 by 800, a factor of 0.4 and content 300 high, the panel is 400 wide and
    // 348 high, under the limit of 640. At `m_progress` 0.5 its top is at 800 - 174 = 626; at 0 it
    // lies just below the window. Only the top moves, so the slide itself doesn't resize the
    // content.
    const int panelWidth = qMax(1, qRound(width() * m_widthFactor));
    const int innerWidth = qMax(1, panelWidth - 2 * sidePadding);
    const int contentHeight = m_content && m_content->hasHeightForWidth() ? m_content->heightForWidth(innerWidth)
                              : m_content                                 ? m_content->sizeHint().height()
                                                                          : 0;
    const int wanted = contentHeight + topPadding + bottomPadding;
    const int panelHeight = qMin(wanted, qRound(height() * maxHeightShare));
    const int top = height() - qRound(panelHeight * m_progress);
    m_panel->setGeometry((width() - panelWidth) / 2, top, panelWidth, panelHeight);
}

void BottomSheet::dismiss()
{
    if (m_closing)
        return;
    // Set before the signal, so a slot that calls dismiss() again returns at once. Slots must not
    // delete the sheet outright, as the code below still uses it.
    m_closing = true;
    Q_EMIT closed();
    if (m_previousFocus)
        m_previousFocus->setFocus(Qt::PopupFocusReason);
    m_slide.stop();
    m_slide.setDuration(closeMs);
    m_slide.setEasingCurve(QEasingCurve::InCubic);
    // Starting from the current value avoids a jump when the sheet is closed while still opening.
    m_slide.setStartValue(m_progress);
    m_slide.setEndValue(0.0);
    // Connected only here, so the end of the opening slide deletes nothing. The deletion is
    // deferred because the signal comes from `m_slide`, a member of this sheet.
    connect(&m_slide, &QPropertyAnimation::finished, this, [this] {
        hide();
        deleteLater();
    });
    m_slide.start();
}

void BottomSheet::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), AppColors::withAlpha(AppColors::black, qRound(veilAlpha * m_progress)));
}

void BottomSheet::mousePressEvent(QMouseEvent* event)
{
    // Presses inside the panel that nothing there took reach here too: they stay in the sheet.
    m_pressOnVeil = !m_panel->geometry().contains(event->position().toPoint());
    event->accept();
}

void BottomSheet::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    // Both ends of the click must lie on the veil, so a drag that starts in the panel and ends
    // outside, as when selecting text, leaves the sheet open.
    const bool onVeil = !m_panel->geometry().contains(event->position().toPoint());
    if (m_pressOnVeil && onVeil && event->button() == Qt::LeftButton)
        dismiss();
    m_pressOnVeil = false;
}

void BottomSheet::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        dismiss();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool BottomSheet::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        place();
    }
    // The window's events are only observed: the base returns false and the window handles them as
    // usual.
    return QWidget::eventFilter(watched, event);
}

} // namespace tavora::widgets
