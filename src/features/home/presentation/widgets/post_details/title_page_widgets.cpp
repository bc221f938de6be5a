/*
 * Supplies small self-painting or self-placing widgets for the title pages, with helpers that
 * build labels and pictures and empty a layout. ClickArea and IconTextButton turn mouse events
 * into stored callbacks; in the latter, the hold timer and the click handler share one flag, so a
 * hold does not also count as a tap. AspectGrid owns its cells, and its height answer and its
 * placing use the same width and rounding rules, so the two must change together.
 */
#include "features/home/presentation/widgets/post_details/title_page_widgets.h"

#include "widgets/paint_helpers.h"
#include "widgets/photo_widget.h"
#include "widgets/plain_label.h"

#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>

using namespace tavora::widgets;

namespace tavora::home {

namespace {
constexpr int longPressMs = 500;
constexpr int glyphSize = 22;
} // namespace

ClickArea::ClickArea(std::function<void()> onTap, QWidget* parent)
    : QWidget(parent)
    , m_onTap(std::move(onTap))
{
    setCursor(Qt::PointingHandCursor);
}

void ClickArea::tap()
{
    if (m_onTap)
        m_onTap();
}

void ClickArea::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
}

void ClickArea::mouseReleaseEvent(QMouseEvent* event)
{
    const bool inside = rect().contains(event->position().toPoint());
    if (m_pressed && inside && event->button() == Qt::LeftButton) {
        // Cleared before the callback runs, so this handler touches no member after tap() returns.
        m_pressed = false;
        tap();
        return;
    }
    m_pressed = false;
}

RoundedPanel::RoundedPanel(const QColor& color, qreal radius, QWidget* parent)
    : QWidget(parent)
    , m_color(color)
    , m_radius(radius)
{
}

void RoundedPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(roundedRectPath(rect(), m_radius), m_color);
}

IconTextButton::IconTextButton(const QString& iconPath, const QString& text, const QColor& color,
                               std::function<void()> onTap, QWidget* parent)
    : QAbstractButton(parent)
    , m_iconPath(iconPath)
    , m_color(color)
    , m_onTap(std::move(onTap))
{
    setText(text);
    setCursor(Qt::PointingHandCursor);
    QFont f = font();
    f.setPixelSize(11);
    setFont(f);
    m_holdTimer.setSingleShot(true);
    m_holdTimer.setInterval(longPressMs);
    connect(&m_holdTimer, &QTimer::timeout, this, [this] {
        m_longPressed = true;
        longPress();
    });
    // Releasing over the button emits clicked even after a hold has fired; the flag swallows that
    // one click and is reset.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_longPressed) {
            m_longPressed = false;
            return;
        }
        if (m_onTap)
            m_onTap();
    });
}

void IconTextButton::longPress()
{
    if (m_onLongPress)
        m_onLongPress();
}

QSize IconTextButton::sizeHint() const
{
    const int textWidth = fontMetrics().horizontalAdvance(text());
    return {qMax(glyphSize, textWidth) + 8, glyphSize + fontMetrics().height() + 6};
}

void IconTextButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QSizeF icon(glyphSize, glyphSize);
    const QPixmap pixmap = svgPixmap(m_iconPath, icon, m_color, devicePixelRatioF());
    p.drawPixmap(QPointF((width() - glyphSize) / 2.0, 2), pixmap);
    p.setPen(m_color);
    p.setFont(font());
    p.drawText(QRect(0, glyphSize + 4, width(), height() - glyphSize - 4), Qt::AlignHCenter | Qt::AlignTop, text());
}

void IconTextButton::mousePressEvent(QMouseEvent* event)
{
    // A hold released off the button emits no clicked and leaves the flag set, so each press
    // starts by clearing it.
    m_longPressed = false;
    if (m_onLongPress && event->button() == Qt::LeftButton)
        m_holdTimer.start();
    QAbstractButton::mousePressEvent(event);
}

void IconTextButton::mouseReleaseEvent(QMouseEvent* event)
{
    // Stopped before the base class emits clicked, so a short press cannot fire the hold later.
    m_holdTimer.stop();
    QAbstractButton::mouseReleaseEvent(event);
}

AspectGrid::AspectGrid(int columns, int spacing, qreal heightFactor, QWidget* parent)
    : QWidget(parent)
    , m_columns(qMax(1, columns))
    , m_spacing(spacing)
    , m_heightFactor(heightFactor)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void AspectGrid::setCells(const QList<QWidget*>& cells)
{
    // The old cells are destroyed here, so the new list must not contain any of them.
    qDeleteAll(m_cells);
    m_cells = cells;
    for (QWidget* cell : m_cells) {
        cell->setParent(this);
        // Changing a widget's parent hides it, so it has to be shown again.
        cell->show();
    }
    updateGeometry();
    place();
}

int AspectGrid::cellWidth(int width) const
{
    // Integer division leaves spare pixels unused: 400 wide with 3 columns and spacing 12 gives
    // (400 - 24) / 3 = 125, one pixel over.
    return qMax(0, (width - m_spacing * (m_columns - 1)) / m_columns);
}

int AspectGrid::heightForWidth(int width) const
{
    if (m_cells.isEmpty())
        return 0;
    // Rounds up to whole rows: 7 cells in 3 columns give (7 + 2) / 3 = 3. With cells 125 wide,
    // factor 1.5 and spacing 12, the height is 3 * 188 + 2 * 12 = 588.
    const int rows = int((m_cells.size() + m_columns - 1) / m_columns);
    const int cellHeight = qRound(cellWidth(width) * m_heightFactor);
    return rows * cellHeight + (rows - 1) * m_spacing;
}

QSize AspectGrid::sizeHint() const
{
    const int w = qMax(width(), 400);
    return {w, heightForWidth(w)};
}

void AspectGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
    // Asks the parent layout for a new height only when the current one does not fit the width, so
    // a settled grid causes no further layout passes.
    if (height() != heightForWidth(width()))
        updateGeometry();
}

void AspectGrid::place()
{
    const int w = cellWidth(width());
    const int h = qRound(w * m_heightFactor);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    for (qsizetype i = 0; i < m_cells.size(); ++i) {
        const int column = int(i % m_columns);
        const int row = int(i / m_columns);
        int x = column * (w + m_spacing);
        // Mirrors the column: at width 400 with cells 125 wide, column 0 moves from x = 0 to 275.
        if (rtl)
            x = width() - x - w;
        m_cells[i]->setGeometry(x, row * (h + m_spacing), w, h);
    }
}

QLabel* textLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent)
{
    QLabel* label = plainLabel(text, parent);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

QWidget* servicePicture(const QString& address, int width, int height, qreal radius, QWidget* parent)
{
    QWidget* view = nullptr;
    // Matches anywhere in the address, so text after the extension does no harm, but the match is
    // case-sensitive.
    if (address.contains(QStringLiteral(".svg"))) {
        NetworkSvgView* svg = SvgWidget::svgNetwork(address, height, width, parent);
        svg->setRadius(radius);
        view = svg;
    } else
        view = ImageWidget::imageNetwork(address, width, BoxFit::cover, height, radius, parent);
    view->setFixedSize(width, height);
    return view;
}

void clearLayout(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget())
            delete w;
        // A nested layout is its own item, so it is emptied first and then freed by the delete
        // below.
        if (QLayout* inner = item->layout())
            clearLayout(inner);
        delete item;
    }
}

} // namespace tavora::home
