#include "config/di/di.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    setupLocator();
    return app.exec();
}
