/*
 * Builds the small widgets and measurements that pages are put together from. The factories return
 * new widgets handed to the given parent, which deletes them; without a parent the caller must
 * place them in a layout or delete them. LineWidget ties its constructor to its painting: the
 * fixed height set at construction is what paintEvent() later halves to find the row of the rule.
 */
#include "widgets/common.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

using namespace tavora::style;

namespace tavora::widgets {

QWidget* directionality(QWidget* child, QWidget* parent)
{
    auto* wrapper = new QWidget(parent);
    wrapper->setLayoutDirection(Qt::RightToLeft);
    auto* layout = new QVBoxLayout(wrapper);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The wrapper becomes the child's parent here and deletes it later; a null child gives an
    // empty wrapper.
    if (child)
        layout->addWidget(child);
    return wrapper;
}

QSize getScreenSize()
{
    // The root window is the largest visible top-level window (dialogs and menus are smaller).
    QWidget* root = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip)
            continue;
        // Compared by area; on a tie the window found first stays.
        if (!root || w->width() * w->height() > root->width() * root->height())
            root = w;
    }
    if (root)
        return root->size();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return screen->availableSize();
    return {};
}

QWidget* space(int height, int width, QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setFixedSize(width, height);
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    return box;
}

QMargins padding(int horizontal, int vertical)
{
    return {horizontal, vertical, horizontal, vertical};
}

LineWidget::LineWidget(const QColor& color, int horizontalPadding, int verticalPadding, QWidget* parent)
    : QWidget(parent)
    , m_color(color)
    , m_horizontalPadding(horizontalPadding)
{
    // One row for the rule plus the padding above and below it. A vertical padding of 8 gives a
    // height of 17, and height() / 2 in paintEvent() is then 8, which leaves 8 rows on either
    // side.
    setFixedHeight(1 + 2 * verticalPadding);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LineWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(QRect(m_horizontalPadding, height() / 2, width() - 2 * m_horizontalPadding, 1), m_color);
}

LineWidget* line(const QColor& color, int horizontalPadding, int verticalPadding, QWidget* parent)
{
    return new LineWidget(color, horizontalPadding, verticalPadding, parent);
}

LoadingIndicator* loading(const QColor& color, QWidget* parent)
{
    auto* indicator = new LoadingIndicator(color, AppSizes::loadingRadius, parent);
    indicator->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return indicator;
}

} // namespace tavora::widgets
