#pragma once

// The shared building blocks of every page: direction, gaps, margins, corners, the divider
// line, the loading indicator, the button, the header bar and the snackbar.

#include "core/style/app_colors.h"
#include "core/style/app_styles.h"
#include "widgets/app_bar.h"
#include "widgets/button.h"
#include "widgets/loading_indicator.h"
#include "widgets/snack_bar.h"

#include <QMargins>
#include <QSize>
#include <QWidget>

namespace tavora::widgets {

// Lays `child` out right to left: wraps it in a plain container whose layout direction is
// right to left (inherited by everything inside). Every page wraps its content in it.
QWidget* directionality(QWidget* child, QWidget* parent = nullptr);

// The main window's current logical size (the primary screen's when no window is up yet).
QSize getScreenSize();

// An empty box of that size: a vertical gap unless a width is given.
QWidget* space(int height, int width = 0, QWidget* parent = nullptr);

// Symmetric margins.
QMargins padding(int horizontal = style::AppSizes::pagePadding, int vertical = 0);

// The radius of equal rounded corners (use with roundedRectPath()).
constexpr qreal borderRadius(qreal radius = style::AppSizes::buttonRadius)
{
    return radius;
}

// A horizontal rule 1 high across the available width, in `color`, with margins around it.
class LineWidget : public QWidget {
    Q_OBJECT
public:
    LineWidget(const QColor& color, int horizontalPadding, int verticalPadding, QWidget* parent = nullptr);
    QColor color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    int m_horizontalPadding;
};

LineWidget* line(const QColor& color = style::AppColors::grey,
                 int horizontalPadding = style::AppSizes::lineHorizontalPadding,
                 int verticalPadding = style::AppSizes::lineVerticalPadding, QWidget* parent = nullptr);

// A small spinning indicator of radius 12 in `color`, centred in the space it is given.
LoadingIndicator* loading(const QColor& color = style::AppColors::orangeAccent, QWidget* parent = nullptr);

} // namespace tavora::widgets
