// The smallest Qt Widgets program that shows a window and quits after its first paint.
#include "quit_after_first_paint.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QuitAfterFirstPaint window;
    window.resize(1050, 634);
    window.show();
    return app.exec();
}
