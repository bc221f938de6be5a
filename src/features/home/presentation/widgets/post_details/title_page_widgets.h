#pragma once

// Small pieces shared by the title, links and person pages.

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLayout;

namespace tavora::home {

// A plain area that calls `onTap` when clicked (press and release inside it).
class ClickArea : public QWidget {
    Q_OBJECT
public:
    explicit ClickArea(std::function<void()> onTap, QWidget* parent = nullptr);
    void setOnTap(std::function<void()> onTap) { m_onTap = std::move(onTap); }
    void tap();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> m_onTap;
    bool m_pressed = false;
};

// A box filled with `color` behind rounded corners of `radius`.
class RoundedPanel : public QWidget {
    Q_OBJECT
public:
    RoundedPanel(const QColor& color, qreal radius, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    qreal m_radius;
};

// An icon over a short label ("دانلود", "پخش", "دیدی؟"). A press held for half a second calls
// `onLongPress` (when given) instead of the tap.
class IconTextButton : public QAbstractButton {
    Q_OBJECT
public:
    IconTextButton(const QString& iconPath, const QString& text, const QColor& color, std::function<void()> onTap,
                   QWidget* parent = nullptr);

    void setOnLongPress(std::function<void()> onLongPress) { m_onLongPress = std::move(onLongPress); }
    void longPress();
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString m_iconPath;
    QColor m_color;
    std::function<void()> m_onTap;
    std::function<void()> m_onLongPress;
    QTimer m_holdTimer;
    bool m_longPressed = false;
};

// A grid that lays its cells out in `columns` equal columns, `spacing` apart, each cell
// `heightFactor` times as high as it is wide, and grows to hold them all (it never scrolls by
// itself; the page scrolls).
class AspectGrid : public QWidget {
    Q_OBJECT
public:
    AspectGrid(int columns, int spacing, qreal heightFactor, QWidget* parent = nullptr);

    void setCells(const QList<QWidget*>& cells);
    const QList<QWidget*>& cells() const { return m_cells; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();
    int cellWidth(int width) const;

    int m_columns;
    int m_spacing;
    qreal m_heightFactor;
    QList<QWidget*> m_cells;
};

// A label in `font` and `color`, laid out in the reading direction.
QLabel* textLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent = nullptr);

// A picture from the service of exactly `width` × `height`: drawn as a vector picture when
// the address contains ".svg", otherwise as a raster picture; either is clipped to corners of
// `radius` (half the width cuts it to a circle).
QWidget* servicePicture(const QString& address, int width, int height, qreal radius, QWidget* parent = nullptr);

// Removes and deletes every item of `layout` (widgets and nested layouts).
void clearLayout(QLayout* layout);

} // namespace tavora::home
