#pragma once

#include "features/home/presentation/widgets/post_details_widget/player_icons.h"

#include <QAbstractButton>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace tavora::home {

// A white control icon, 28 across, in a square hit area; either a painted icon or an SVG asset.
class PlayerIconButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int iconSize = 28;

    PlayerIconButton(PlayerIcon icon, QWidget* parent = nullptr);
    PlayerIconButton(const QString& svgAsset, QWidget* parent = nullptr);

    void setIcon(PlayerIcon icon);
    [[nodiscard]] std::optional<PlayerIcon> playerIcon() const { return m_icon; }
    QSize sizeHint() const override { return {iconSize + 12, iconSize + 12}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    std::optional<PlayerIcon> m_icon;
    QString m_svg;
    bool m_hovered = false;
};

// A horizontal bar of a value between 0 and `maximum` with a buffered part and a round thumb,
// laid out left to right whatever the reading direction. Dragging or clicking reports a value
// through `onSeek` (while dragging too).
class PlayerSeekBar : public QWidget {
    Q_OBJECT
public:
    struct Look {
        int stripHeight = 36;
        qreal barHeight = 4;
        qreal hoverBarHeight = 5.6;
        qreal thumbSize = 12;
        QColor track;
        QColor buffered;
        QColor played;
        QColor thumb;
    };

    explicit PlayerSeekBar(Look look, QWidget* parent = nullptr);

    void setMaximum(double maximum);
    void setValue(double value);
    void setBuffered(double value);
    [[nodiscard]] double value() const { return m_value; }
    [[nodiscard]] double maximum() const { return m_maximum; }
    [[nodiscard]] bool isDragging() const { return m_dragging; }
    std::function<void(double)> onSeek;

    QSize sizeHint() const override { return {200, m_look.stripHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    [[nodiscard]] QRectF barRect() const;
    double valueAt(qreal x) const;

    Look m_look;
    double m_maximum = 0;
    double m_value = 0;
    double m_buffered = 0;
    bool m_hovered = false;
    bool m_dragging = false;
};

// "1:05 / 12:00": the elapsed and the total time, white.
QString formatPlayerTime(double seconds);

} // namespace tavora::home
