// The smallest Qt Widgets program that shows a window and quits after its first paint.
#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>

namespace {
class FirstFrameWindow : public QWidget {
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
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    FirstFrameWindow window;
    window.resize(1050, 634);
    window.show();
    return app.exec();
}
