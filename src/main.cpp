#include "config/app_colors.h"
#include "config/app_styles.h"
#include "config/di/di.h"
#include "config/di/locator.h"
#include "config/router/app_router.h"
#include "config/router/router.h"
#include "core/network/unauthorized_hook.h"
#include "core/provider/download_manager_provider.h"
#include "core/utils/user_message.h"
#include "core/settings/app_settings.h"
#include "core/utils/window_manager_helper.h"
#include "core/widgets/snack_bar.h"
#include "features/introducation/presentation/splash_page.h"
#include "ui/my_app.h"
#include "ui/widget_window_handle.h"

#include <QApplication>
#include <QTimer>

#include <clocale>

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
    QApplication::setApplicationName(QStringLiteral("tavora"));
    QApplication::setOrganizationName(QStringLiteral("tavora"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tavora"));

    // libmpv reads numbers with the C locale.
    std::setlocale(LC_NUMERIC, "C");

    registerAppFonts();
    // A missing or broken file is shown on the splash; it never stops the program.
    loadAppSettings(app.arguments());
    setupLocator();

    MyApp root;
    WidgetWindowHandle handle(&root);
    auto& windowHelper = locator().get<WindowManagerHelper>();
    windowHelper.attach(&handle);
    installSnackBarHost(&root);
    QObject::connect(&locator().get<DownloadManagerProvider>(), &DownloadManagerProvider::errorMessage, &root,
                     [](const QString& message) { showSnackBar(message, AppColors::red00); });
    // What the service classes tell the viewer appears as a snackbar.
    setUserMessageSink([](const QString& message, const QColor& color) { showSnackBar(message, color); });
    // A refused access token sends the viewer to sign-in with a fresh history.
    setUnauthorizedHandler([] { nextRoute(QStringLiteral("/register"), {}, true); });

    if (app.arguments().contains(QStringLiteral("--exit-after-first-frame")))
        exitAfterFirstFrame(root.router());

    windowHelper.init();
    return app.exec();
}
