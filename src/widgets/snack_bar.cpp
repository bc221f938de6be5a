#include "widgets/snack_bar.h"

#include "core/style/app_styles.h"
#include "core/utils/snack_bar_queue.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextOption>

using namespace tavora::app;
using namespace tavora::style;

namespace tavora::widgets {

SnackBarQueue& snackBarQueue()
{
    // Owned by the application object, so that it and its timer are destroyed with the
    // application, not after it.
    static QPointer<SnackBarQueue> queue;
    if (!queue)
        queue = new SnackBarQueue(SnackBarQueue::defaultDurationMs, QCoreApplication::instance());
    return *queue;
}

void showSnackBar(const QString& message, const QColor& color)
{
    snackBarQueue().show(message, color);
}

void closeSnackBar()
{
    snackBarQueue().closeCurrent();
}

SnackBarHost::SnackBarHost(QWidget* root, SnackBarQueue& queue)
    : QWidget(root)
    , m_root(root)
{
    setLayoutDirection(Qt::RightToLeft);
    setFont(regular14Style());
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
    root->installEventFilter(this);
    connect(&queue, &SnackBarQueue::shown, this, [this](const QString& message, const QColor& color) {
        m_message = message;
        m_color = color;
        place();
        raise();
        show();
        update();
        announce();
    });
    connect(&queue, &SnackBarQueue::hidden, this, [this] { hide(); });
    // A bar that was queued before the host existed shows now.
    if (queue.isShowing()) {
        m_message = queue.currentMessage();
        m_color = queue.currentColor();
        place();
        show();
    }
}

void SnackBarHost::announce()
{
    // Screen readers read the bar's message as an alert, without the focus moving to it.
    setAccessibleName(m_message);
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

SnackBarHost* installSnackBarHost(QWidget* root)
{
    return new SnackBarHost(root, snackBarQueue());
}

void SnackBarHost::place()
{
    if (!m_root)
        return;
    setGeometry(0, m_root->height() - AppSizes::snackBarHeight, m_root->width(), AppSizes::snackBarHeight);
}

bool SnackBarHost::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_root) {
        if (event->type() == QEvent::Resize)
            place();
        else if (event->type() == QEvent::ChildAdded && isVisible())
            raise(); // a page added over the bar must not cover it
    }
    return QWidget::eventFilter(watched, event);
}

void SnackBarHost::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void SnackBarHost::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void SnackBarHost::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_color);
    // Absolute: with a right-to-left text direction a plain AlignRight would be mirrored.
    QTextOption option(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    option.setTextDirection(Qt::RightToLeft);
    option.setWrapMode(QTextOption::NoWrap);
    painter.setPen(AppStyles::textColor);
    const QRect textBox = rect().adjusted(AppSizes::snackBarPadding, 0, -AppSizes::snackBarPadding, 0);
    const QString shown = fontMetrics().elidedText(m_message, Qt::ElideRight, textBox.width());
    painter.drawText(textBox, shown, option);
}

} // namespace tavora::widgets
