#pragma once

#include <memory>

class QApplication;

namespace tavora::app {
class SingleInstance;
}

namespace tavora::shell {

class MyApp;
class WidgetWindowHandle;

// The program's start-up, shared by the client and the screenshot tour.

// Names the application, reads numbers with the C locale (libmpv needs it), registers the
// fonts (unless startAppFontsLoad() has them on their way; the main window waits for them),
// loads the settings that the arguments name (a missing or broken file is shown on the
// splash; it never stops the program) and fills the service registry.
void prepareApplication(QApplication& app);

// The main window: the application root at "/splash", its window handle, the snackbar host,
// the viewer's messages as snackbars and the sign-in redirect of a refused access token.
class MainWindow {
public:
    MainWindow();
    ~MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    [[nodiscard]] MyApp& root() const { return *m_root; }

    // Sizes, centres and shows the window once the window system is ready (without waiting).
    void show();

    // Brings the shown window to the front (a later launch asked for it). A window that is
    // still starting shows and focuses itself.
    void raise();

    // Follows the single-instance guard: links handed over by later launches go to the
    // application-link stream, and the window comes to the front for them and for a bare
    // later launch.
    void follow(app::SingleInstance& instance);

private:
    std::unique_ptr<MyApp> m_root;
    std::unique_ptr<WidgetWindowHandle> m_handle; // declared after the root: destroyed first
};

} // namespace tavora::shell
