#include "ui/my_app.h"

#include "config/di/locator.h"
#include "config/router/app_router.h"
#include "core/provider/page_provider.h"
#include "core/provider/tool_bar_provider.h"
#include "core/style/app_colors.h"
#include "core/style/font_config_load.h"
#include "ui/app_keys.h"
#include "widgets/desktop_custom_title_bar.h"
#include "widgets/keyboard/keyboard_support.h"
#include "widgets/side_menu_widget.h"

#include <QStackedWidget>
#include <QVBoxLayout>

using namespace tavora::app;
using namespace tavora::di;
using namespace tavora::routing;
using namespace tavora::style;
using namespace tavora::widgets;

namespace tavora::shell {

MyApp::MyApp(QWidget* parent)
    : QWidget(parent)
    , m_toolBar(locator().get<ToolBarProvider>())
{
    setObjectName(QStringLiteral("MyApp"));
    setWindowTitle(QStringLiteral("Tavora"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, AppColors::black12);
    setPalette(pal);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_titleBar = new DesktopCustomTitleBar(this);
    layout->addWidget(m_titleBar);

    m_rootStack = new QStackedWidget(this);
    auto* frame = new SideMenuWidget(locator().get<PageProvider>(), m_rootStack);
    m_sideMenu = frame;
    m_rootStack->addWidget(frame);
    layout->addWidget(m_rootStack, 1);

    m_router = new AppRouter(m_rootStack, frame, frame->pageStack(), routeTable(), this);
    AppRouter::setInstance(m_router);

    // The first text is measured from here on (the title bar's, as it is laid out): the
    // interface fonts, registered on their own thread since the toolkit started, must be in.
    finishAppFontsLoad();
    connect(&m_toolBar, &ToolBarProvider::changed, this, &MyApp::followToolBar);
    followToolBar();

    installKeyboardSupport();
    installAppKeys(*this);

    m_router->replaceAll(QStringLiteral("/splash"));
}

MyApp::~MyApp()
{
    if (AppRouter::instance() == m_router)
        AppRouter::setInstance(nullptr);
}

void MyApp::followToolBar()
{
    // Hidden, the bar leaves a strip of zero height; the page takes the whole window.
    m_titleBar->setVisible(m_toolBar.isShow());
}

} // namespace tavora::shell
