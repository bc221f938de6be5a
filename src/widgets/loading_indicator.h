#pragma once

#include <QColor>
#include <QTimer>
#include <QWidget>

namespace tavora::widgets {

// A small spinning activity indicator: twelve rounded ticks around a circle of `radius`, the
// brightest one stepping round once a second. Painted in the centre of whatever box it gets.
// Its timer runs only while it is visible.
class LoadingIndicator : public QWidget {
    Q_OBJECT
public:
    explicit LoadingIndicator(const QColor& color, int radius, QWidget* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    int radius() const { return m_radius; }

    // Extra opacity applied while painting (used for cross-fades).
    qreal opacity() const { return m_opacity; }
    void setOpacity(qreal opacity);

    bool isSpinning() const { return m_timer.isActive(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QColor m_color;
    int m_radius;
    qreal m_opacity = 1.0;
    int m_step = 0;
    QTimer m_timer;
};

} // namespace tavora::widgets
