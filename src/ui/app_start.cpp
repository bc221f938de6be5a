#include "ui/app_start.h"

#include "config/di/di.h"
#include "config/di/locator.h"
#include "config/router/app_router.h"
#include "config/router/router.h"
#include "core/downloads/download_manager_provider.h"
#include "core/network/unauthorized_hook.h"
#include "core/settings/app_settings.h"
#include "core/style/app_colors.h"
#include "core/style/app_styles.h"
#include "core/style/font_config_load.h"
#include "core/utils/app_links.h"
#include "core/utils/command_line.h"
#include "core/utils/single_instance.h"
#include "core/utils/user_message.h"
#include "core/utils/window_manager_helper.h"
#include "ui/mpv_preload.h"
#include "ui/my_app.h"
#include "ui/widget_window_handle.h"
#include "ui/window_placement.h"
#include "ui/window_title.h"
#include "widgets/paint_helpers.h"
#include "widgets/snack_bar.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QTimer>

#include <clocale>
#include <functional>

using namespace tavora::app;
using namespace tavora::di;
using namespace tavora::downloads;
using namespace tavora::net;
using namespace tavora::routing;
using namespace tavora::settings;
using namespace tavora::style;
using namespace tavora::widgets;

namespace tavora::shell {

namespace {

// The menu entry's icon, installed beside the program (<prefix>/bin/tavora and
// <prefix>/share/icons/hicolor/scalable/apps/tavora.svg), else the logo. Looked up by path:
// a search through the icon themes costs more than the rest of start-up's pictures together.
QIcon applicationIcon()
{
    const QString installed = QCoreApplication::applicationDirPath() +
                              QStringLiteral("/../share/icons/hicolor/scalable/apps/tavora.svg");
    if (QFileInfo::exists(installed))
        return QIcon(installed);
    // The window system is handed the sizes task bars and switchers draw: the 512-pixel logo
    // would be converted and sent to the X server, 1 MB, on every start.
    QIcon icon;
    for (const int size : {16, 32, 64, 128})
        icon.addPixmap(logoPixmap(size, 1.0));
    return icon;
}

// Runs `action` once `widget` has painted for the first time, after that paint has reached
// the screen.
class AfterFirstPaint : public QObject {
public:
    AfterFirstPaint(QWidget* widget, std::function<void()> action)
        : QObject(widget)
        , m_action(std::move(action))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                m_action();
                deleteLater();
            });
        }
        return false;
    }

private:
    std::function<void()> m_action;
};

} // namespace

void prepareApplication(QApplication& app)
{
    QApplication::setApplicationName(QStringLiteral("tavora"));
    QApplication::setOrganizationName(QStringLiteral("tavora"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tavora"));
    QApplication::setApplicationVersion(CommandLine::version());
    // The task bar groups the window with the menu entry "tavora.desktop" and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("tavora"));

    // libmpv reads numbers with the C locale.
    std::setlocale(LC_NUMERIC, "C");

    if (!appFontsLoading())
        registerAppFonts();
    // Every widget that sets no font of its own uses the interface's "regular" family.
    QApplication::setFont(regular14Style());
    loadAppSettings(app.arguments());
    setupLocator();
}

MainWindow::MainWindow()
    : m_root(std::make_unique<MyApp>())
    , m_handle(std::make_unique<WidgetWindowHandle>(m_root.get()))
{
    locator().get<WindowManagerHelper>().attach(m_handle.get());
    installSnackBarHost(m_root.get());
    QObject::connect(&locator().get<DownloadManagerProvider>(), &DownloadManagerProvider::errorMessage, m_root.get(),
                     [](const QString& message) { showSnackBar(message, AppColors::red00); });
    // What the service classes tell the viewer appears as a snackbar.
    setUserMessageSink([](const QString& message, const QColor& color) { showSnackBar(message, color); });
    // A refused access token sends the viewer to sign-in with a fresh history.
    setUnauthorizedHandler([] { nextRoute(QStringLiteral("/register"), {}, true); });
    // The window's title (task bar, window list) names the page on top.
    AppRouter& router = m_root->router();
    QObject::connect(&router, &AppRouter::routeChanged, m_root.get(), [this, &router](const QString& path) {
        m_root->setWindowTitle(windowTitleFor(path, router.currentPage()));
    });
    // The video back end loads in the background once a page near a video is up.
    preloadPlayerNearVideo(m_root->router());
    followWindowPlacement(m_root.get());
    // The window's icon is decoded once the first frame is up: the task bar can wait a moment
    // for it, the viewer's first look at the window should not.
    new AfterFirstPaint(m_root.get(), [] { QApplication::setWindowIcon(applicationIcon()); });
}

MainWindow::~MainWindow() = default;

void MainWindow::show()
{
    locator().get<WindowManagerHelper>().init();
}

void MainWindow::raise()
{
    QWidget* window = m_root.get();
    if (!window->isVisible())
        return;
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

void MainWindow::follow(SingleInstance& instance)
{
    QObject::connect(&instance, &SingleInstance::linkReceived, m_root.get(), [this](const QString& link) {
        if (AppLinks::instance().offer(link))
            raise();
    });
    QObject::connect(&instance, &SingleInstance::raiseRequested, m_root.get(), [this] { raise(); });
}

} // namespace tavora::shell
