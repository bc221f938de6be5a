#include "config/router/app_router.h"
#include "features/introducation/presentation/splash_page.h"
#include "ui/app_start.h"
#include "ui/my_app.h"

#include <QApplication>
#include <QTimer>

namespace {

// `--exit-after-first-frame` ends the program once the splash has painted its first frame:
// the start-up benchmark measures the whole process this way.
void exitAfterFirstFrame(AppRouter& router)
{
    if (auto* splash = qobject_cast<SplashPage*>(router.currentPage())) {
        QObject::connect(splash, &SplashPage::firstFramePainted, qApp,
                         [] { QTimer::singleShot(0, qApp, &QCoreApplication::quit); });
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    prepareApplication(app);

    MainWindow window;
    if (app.arguments().contains(QStringLiteral("--exit-after-first-frame")))
        exitAfterFirstFrame(window.root().router());

    window.show();
    return app.exec();
}
