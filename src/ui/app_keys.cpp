/*
 * Gives the main window its two shortcuts and an Escape filter. The shortcuts check the router's
 * current path before they navigate, so they do nothing on the start-up pages. All three objects
 * are children of the window and are deleted with it.
 */
#include "ui/app_keys.h"

#include "config/router/app_router.h"
#include "config/router/router.h"
#include "core/provider/page_provider.h"
#include "ui/my_app.h"
#include "widgets/desktop_custom_title_bar.h"
#include "widgets/side_menu_widget.h"

#include <QKeyEvent>
#include <QShortcut>

using namespace tavora::app;
using namespace tavora::routing;
using namespace tavora::widgets;

namespace tavora::shell {

namespace {

// Pages before the service host is chosen, where no other page may be opened.
bool isBeforeHome(const QString& path)
{
    // An empty path counts too: no route has been shown yet.
    return path.isEmpty() || path == QLatin1String("/splash") || path == QLatin1String("/update");
}

void openSearch(MyApp& app)
{
    AppRouter& router = app.router();
    if (isBeforeHome(router.currentPath()) || router.currentPath() == QLatin1String("/search"))
        return;
    const PageProvider& pages = app.sideMenu()->pages();
    // The menu's own tap is used while another item is selected, which keeps the highlight and the
    // page together.
    if (pages.currentPage != PageNameEnum::search) {
        app.sideMenu()->tap(PageNameEnum::search);
        return;
    }
    // The search item is highlighted but another page was pushed over the search page.
    nextRoute(QStringLiteral("/search"), {}, true);
}

void goBack(MyApp& app)
{
    AppRouter& router = app.router();
    if (router.canPop() && !isBeforeHome(router.currentPath()))
        backRoute();
}

// Escape that no page, dialog or sheet used reaches the window last.
class EscapeLeavesFullScreen : public QObject {
public:
    explicit EscapeLeavesFullScreen(MyApp& app)
        : QObject(&app)
        , m_app(app)
    {
        app.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Returning false passes the event on to the window's normal handling.
        if (watched != &m_app || event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Escape || !m_app.isFullScreen())
            return false;
        auto* bar = qobject_cast<DesktopCustomTitleBar*>(m_app.titleBar());
        // The title bar keeps a full-screen state of its own, so it does the switching when it
        // holds that state; showNormal covers a window made full screen without it.
        if (bar && bar->isFullScreen())
            bar->toggleFullScreen();
        else
            m_app.showNormal();
        return true;
    }

private:
    MyApp& m_app;
};

} // namespace

void installAppKeys(MyApp& app)
{
    auto* search = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), &app);
    // The keys work wherever the focus is inside this window, but not from another top-level
    // window.
    search->setContext(Qt::WindowShortcut);
    QObject::connect(search, &QShortcut::activated, &app, [&app] { openSearch(app); });

    auto* back = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Right), &app);
    back->setContext(Qt::WindowShortcut);
    QObject::connect(back, &QShortcut::activated, &app, [&app] { goBack(app); });

    // The constructor hands the object to the window as its parent, so no pointer needs keeping.
    new EscapeLeavesFullScreen(app);
}

} // namespace tavora::shell
