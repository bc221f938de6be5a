/*
 * Draws a page's header bar and routes its back button. AppBar paints the background, border and
 * title itself and holds one child, the BackButton, which paints its own chevron; resizeEvent()
 * places that child and paintEvent() leaves room for it. A click runs the callback given at
 * construction, or backRoute() when that is empty.
 */
#include "widgets/app_bar.h"

#include "config/router/router.h"
#include "core/style/app_styles.h"
#include "widgets/paint_helpers.h"

#include <QAbstractButton>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QPainter>

using namespace tavora::routing;
using namespace tavora::style;

namespace tavora::widgets {

namespace {
// A round icon button showing a right-pointing chevron (the way back in a right-to-left page).
class BackButton : public QAbstractButton {
public:
    explicit BackButton(QWidget* parent)
        : QAbstractButton(parent)
    {
        setFixedSize(AppSizes::appBarBackButton, AppSizes::appBarBackButton);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        setAccessibleName(QStringLiteral("بازگشت"));
        // Makes Qt repaint the button as the pointer enters and leaves, which paintEvent() relies
        // on when it asks underMouse().
        setAttribute(Qt::WA_Hover);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (underMouse() || isDown() || m_keyboardFocus) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(AppColors::white12);
            painter.drawEllipse(QRectF(rect()));
        }
        QRectF icon(0, 0, AppSizes::appBarBackIcon, AppSizes::appBarBackIcon);
        icon.moveCenter(QRectF(rect()).center());
        paintChevron(painter, icon, Qt::RightArrow, AppColors::white, 2.5);
    }

    void focusInEvent(QFocusEvent* event) override
    {
        // Focus that comes another way, such as the window becoming active again, gives no
        // highlight. The base handler called next asks for the repaint that shows the new state.
        m_keyboardFocus = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
        QAbstractButton::focusInEvent(event);
    }

    void focusOutEvent(QFocusEvent* event) override
    {
        m_keyboardFocus = false;
        QAbstractButton::focusOutEvent(event);
    }

private:
    bool m_keyboardFocus = false; // focus reached with Tab shows the highlight
};
} // namespace

AppBar::AppBar(const QString& title, const QColor& bgColor, std::function<void()> onTapBack, bool showBorder,
               QWidget* parent)
    : QWidget(parent)
    , m_title(title)
    , m_bgColor(bgColor)
    , m_showBorder(showBorder)
{
    setFixedHeight(AppSizes::appBarHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFont(bold16Style());
    m_back = new BackButton(this);
    m_back->setAccessibleName(QStringLiteral("بازگشت"));
    // With the bar as context object, the connection ends when the bar is destroyed. The callback
    // is moved in, and an empty one tests false.
    connect(m_back, &QAbstractButton::clicked, this, [onTapBack = std::move(onTapBack)] {
        if (onTapBack)
            onTapBack();
        else
            backRoute();
    });
}

AppBar* appBar(const QString& title, const QColor& bgColor, std::function<void()> onTapBack, bool showBorder,
               QWidget* parent)
{
    return new AppBar(title, bgColor, std::move(onTapBack), showBorder, parent);
}

void AppBar::setTitle(const QString& title)
{
    m_title = title;
    update();
}

QSize AppBar::sizeHint() const
{
    // Without a layout, QWidget's own hint has no width to offer; the expanding policy fills the
    // row.
    return {QWidget::sizeHint().width(), AppSizes::appBarHeight};
}

void AppBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The back button sits at the left end whatever the reading direction.
    m_back->move(AppSizes::appBarBackGap, (height() - m_back->height()) / 2);
}

void AppBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_bgColor);
    if (m_showBorder)
        painter.fillRect(QRect(0, height() - 1, width(), 1), AppColors::white12);
    // The title is centred in the bar, kept clear of the back button on both sides.
    const int side = AppSizes::appBarBackGap + m_back->width();
    // Taking the same amount off both ends keeps the centre on the bar's middle: at 400 wide with
    // `side` 50, the box runs from 50 to 350 and centres on 200. Longer titles are cut with an
    // ellipsis.
    const QRect titleBox = rect().adjusted(side, 0, -side, 0);
    const QFontMetrics metrics(font());
    painter.setPen(AppStyles::textColor);
    painter.drawText(titleBox, Qt::AlignCenter, metrics.elidedText(m_title, Qt::ElideRight, titleBox.width()));
}

} // namespace tavora::widgets
