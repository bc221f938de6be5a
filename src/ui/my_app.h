#pragma once

#include <QWidget>

class QStackedWidget;

namespace tavora::app {
class ToolBarProvider;
}

namespace tavora::routing {
class AppRouter;
}

namespace tavora::widgets {
class SideMenuWidget;
}

namespace tavora::shell {

// The application root: the custom title bar (while `ToolBarProvider` says so) above the
// routed pages, the side-menu frame for frame pages, and the snackbar overlay.
class MyApp : public QWidget {
    Q_OBJECT
public:
    explicit MyApp(QWidget* parent = nullptr);
    ~MyApp() override;

    [[nodiscard]] routing::AppRouter& router() const { return *m_router; }
    [[nodiscard]] QWidget* titleBar() const { return m_titleBar; }
    [[nodiscard]] widgets::SideMenuWidget* sideMenu() const { return m_sideMenu; }

private:
    void followToolBar();

    app::ToolBarProvider& m_toolBar;
    QWidget* m_titleBar = nullptr;
    QStackedWidget* m_rootStack = nullptr;
    widgets::SideMenuWidget* m_sideMenu = nullptr;
    routing::AppRouter* m_router = nullptr;
};

} // namespace tavora::shell
