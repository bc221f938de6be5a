#pragma once

#include <QWidget>

class AppRouter;
class QStackedWidget;
class SideMenuWidget;
class ToolBarProvider;

// The application root: the custom title bar (while `ToolBarProvider` says so) above the
// routed pages, the side-menu frame for frame pages, and the snackbar overlay.
class MyApp : public QWidget {
    Q_OBJECT
public:
    explicit MyApp(QWidget* parent = nullptr);
    ~MyApp() override;

    [[nodiscard]] AppRouter& router() const { return *m_router; }
    [[nodiscard]] QWidget* titleBar() const { return m_titleBar; }
    [[nodiscard]] SideMenuWidget* sideMenu() const { return m_sideMenu; }

private:
    void followToolBar();

    ToolBarProvider& m_toolBar;
    QWidget* m_titleBar = nullptr;
    QStackedWidget* m_rootStack = nullptr;
    SideMenuWidget* m_sideMenu = nullptr;
    AppRouter* m_router = nullptr;
};
