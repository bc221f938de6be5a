// What the splash's first frame costs by itself: the program's window with its title bar
// (logo, "Tavora" in the interface font, three icons) above the page background, started the
// way the client starts its fonts, and nothing else: no settings, no services, no network
// stack. It quits after its first paint, like the bare window.
#include "core/style/app_styles.h"
#include "core/style/font_config_load.h"
#include "quit_after_first_paint.h"
#include "widgets/desktop_custom_title_bar.h"

#include <QApplication>
#include <QVBoxLayout>

using namespace tavora::style;

int main(int argc, char** argv)
{
    startFontConfigLoad();
    QApplication app(argc, argv);
    startAppFontsLoad();

    QWidget window;
    window.setWindowFlag(Qt::FramelessWindowHint);
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    finishAppFontsLoad();
    QApplication::setFont(regular14Style());
    column->addWidget(new tavora::widgets::DesktopCustomTitleBar(&window));
    column->addWidget(new QuitAfterFirstPaint(&window), 1);
    window.resize(1050, 634);
    window.show();
    return app.exec();
}
