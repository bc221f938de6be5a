#pragma once

#include <QCoreApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>

// Fills itself with the page background (#121212) and ends the program once it has painted
// for the first time, after that paint has reached the screen: what both start-up yardsticks
// measure up to.
class QuitAfterFirstPaint : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), QColor(0x12, 0x12, 0x12));
        if (!m_done) {
            m_done = true;
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
    }

private:
    bool m_done = false;
};
