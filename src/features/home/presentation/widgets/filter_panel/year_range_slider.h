#pragma once

#include <QWidget>

#include <utility>

namespace tavora::home {

// The year range of the filter panel: a track from 1950 to 2026 cut into 50 equal steps of
// 1.52 years, with a handle for the start and one for the end, laid out left to right whatever
// the page's direction, and below it two labels with the start and end years cut to whole
// years. Dragging a handle (the one nearer the press) moves it by whole steps; the start never
// passes the end. The arrow keys move the handle last dragged by one step.
class YearRangeSlider : public QWidget {
    Q_OBJECT
public:
    static constexpr double minYear = 1950;
    static constexpr double maxYear = 2026;
    static constexpr int divisions = 50;

    explicit YearRangeSlider(QWidget* parent = nullptr);

    // The year at step `step` (0 to 50): 1950 + step × 1.52.
    static double yearAt(int step);

    [[nodiscard]] std::pair<double, double> values() const { return {yearAt(m_start), yearAt(m_end)}; }
    // Moves the handles to the steps nearest these years (no signal).
    void setValues(std::pair<double, double> years);
    [[nodiscard]] int startStep() const { return m_start; }
    [[nodiscard]] int endStep() const { return m_end; }
    // The horizontal position of a step's handle centre (tests press there).
    [[nodiscard]] int stepX(int step) const;
    // The vertical centre of the track.
    [[nodiscard]] int trackY() const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void valuesChanged(std::pair<double, double> years);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int stepAt(int x) const;
    void moveHandle(bool start, int step);

    int m_start = 0;
    int m_end = divisions;
    bool m_draggingStart = false;
    bool m_dragging = false;
};

} // namespace tavora::home
