#include "config/router/app_router.h"
#include "core/style/font_config_load.h"
#include "core/utils/app_links.h"
#include "core/utils/command_line.h"
#include "core/utils/single_instance.h"
#include "features/introducation/presentation/splash_page.h"
#include "ui/app_start.h"
#include "ui/my_app.h"

#include <QApplication>
#include <QScopeGuard>
#include <QTimer>

#include <cstdio>

using namespace tavora::app;
using namespace tavora::intro;
using namespace tavora::routing;
using namespace tavora::shell;
using namespace tavora::style;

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
    // "--version" and "--help" answer without a display, a window or a service.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (const auto answer = CommandLine::informationalAnswer(arguments)) {
        std::fputs(answer->toUtf8().constData(), stdout);
        return 0;
    }

    // The font configuration is read while the toolkit starts (waited for before the fonts
    // are registered).
    startFontConfigLoad();
    QApplication app(argc, argv);
    // The interface fonts are registered while the window is built (waited for before its
    // first text is measured), and in any case before `app` goes.
    startAppFontsLoad();
    const auto fontsLoaded = qScopeGuard(finishAppFontsLoad);

    // One client per user: a later launch hands its links (or a request to raise the window)
    // to the running one and ends here, before settings, services or a window are made.
    const QStringList links = AppLinks::linksInArguments(app.arguments());
    SingleInstance instance;
    if (instance.handOver(links))
        return 0;

    prepareApplication(app);

    MainWindow window;
    window.follow(instance);
    if (app.arguments().contains(QStringLiteral("--exit-after-first-frame")))
        exitAfterFirstFrame(window.root().router());

    window.show();
    // Links this launch was given join the stream once the program runs.
    QTimer::singleShot(0, &app, [links] {
        for (const QString& link : links)
            AppLinks::instance().offer(link);
    });
    return app.exec();
}
