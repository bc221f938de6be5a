/*
 * Keeps the navigation history as a stack of entries, each tying a page widget to the completion
 * its opener may await. A push builds the page, places it in the root or frame stack and raises
 * it; a pop raises the entry below first, then retires the closed page and hands its value to the
 * waiter through a zero-time timer. The free functions at the end work on the registered router,
 * so without setInstance they do nothing and return empty values.
 */
#include "config/router/app_router.h"

#include "config/router/route_page.h"
#include "config/router/router.h"

#include <QStackedWidget>
#include <QTimer>

#include <utility>

namespace tavora::routing {

namespace {
QPointer<AppRouter> g_router;
}

AppRouter::AppRouter(QStackedWidget* rootStack, QWidget* frame, QStackedWidget* frameStack,
                     QList<RouteDefinition> routes, QObject* parent)
    : QObject(parent)
    , m_rootStack(rootStack)
    , m_frame(frame)
    , m_frameStack(frameStack)
    , m_routes(std::move(routes))
{
}

void RouteCompletion::finish(const QVariant& value)
{
    // The first value wins: the destructor calls finish again, and that call must not resume or
    // overwrite anything.
    if (m_finished)
        return;
    m_finished = true;
    m_value = value;
    // The waiter runs inside this call, so the handle is cleared before it is resumed. There is
    // one slot, hence one waiter for each completion.
    if (std::coroutine_handle<> waiter = std::exchange(m_waiter, {}))
        waiter.resume();
}

AppRouter::~AppRouter()
{
    // Waiters resume here, with no value, and must find their pages gone and no router to
    // navigate with: the pages go first, then the completions (the history's, then those
    // of closed pages whose finish still waits in its zero-time timer, children of this
    // router).
    if (g_router == this)
        g_router = nullptr;
    // With the history moved out, a waiter resumed during the teardown finds it empty.
    std::vector<Entry> entries = std::move(m_entries);
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        delete it->page.data();
    entries.clear();
    qDeleteAll(findChildren<RouteCompletion*>(Qt::FindDirectChildrenOnly));
}

AppRouter* AppRouter::instance()
{
    return g_router.data();
}

void AppRouter::setInstance(AppRouter* router)
{
    g_router = router;
}

const RouteDefinition* AppRouter::find(const QString& path) const
{
    for (const RouteDefinition& route : m_routes) {
        if (route.path == path)
            return &route;
    }
    return nullptr;
}

// Leaves m_entries alone: the caller appends the entry and then calls showTop. The stack that
// receives the page becomes its owner.
AppRouter::Entry AppRouter::makeEntry(const RouteDefinition& route, const QVariant& argument)
{
    Entry entry;
    entry.path = route.path;
    entry.fullWindow = route.fullWindow;
    entry.completion = std::make_unique<RouteCompletion>();
    QWidget* page = route.createPage();
    entry.page = page;
    if (route.fullWindow)
        m_rootStack->addWidget(page);
    else
        m_frameStack->addWidget(page);

    // The page reads its argument once its first frame is on screen.
    if (auto* receiver = dynamic_cast<RouteArgumentReceiver*>(page)) {
        // The receiver is another base of the same object and cannot be tracked itself, so the
        // widget guard stands for both.
        QPointer<QWidget> guard(page);
        QTimer::singleShot(0, page, [guard, receiver, argument] {
            if (guard)
                receiver->setRouteArgument(argument);
        });
    }
    return entry;
}

void AppRouter::dispose(Entry& entry, const QVariant& value)
{
    if (entry.page) {
        // Losing its parent takes the page out of its stack at once. Deletion is deferred because
        // the close often comes from the page's own back control, whose handler is still running.
        entry.page->hide();
        entry.page->setParent(nullptr);
        entry.page->deleteLater();
    }
    if (entry.completion) {
        // Waiters resume after the history has settled.
        RouteCompletion* completion = entry.completion.release();
        completion->setParent(this);
        QTimer::singleShot(0, completion, [completion, value] {
            completion->finish(value);
            completion->deleteLater();
        });
    }
}

RouteCompletion* AppRouter::push(const QString& path, const QVariant& argument)
{
    const RouteDefinition* route = find(path);
    if (!route) {
        qWarning("unknown route %s", qPrintable(path));
        return nullptr;
    }
    m_entries.push_back(makeEntry(*route, argument));
    showTop();
    // The completion lives on the heap, so this pointer survives growth of the vector. After a
    // close it stays valid until the waiter has resumed.
    return m_entries.back().completion.get();
}

void AppRouter::replaceAll(const QString& path)
{
    const RouteDefinition* route = find(path);
    if (!route) {
        qWarning("unknown route %s", qPrintable(path));
        return;
    }
    // The new page is in place before the old ones are retired; their waiters get an empty value,
    // the topmost page's first.
    std::vector<Entry> old = std::move(m_entries);
    m_entries.clear();
    m_entries.push_back(makeEntry(*route, QVariant()));
    showTop();
    for (auto it = old.rbegin(); it != old.rend(); ++it)
        dispose(*it, {});
}

void AppRouter::pop(const QVariant& value)
{
    if (m_entries.size() <= 1)
        return;
    Entry top = std::move(m_entries.back());
    m_entries.pop_back();
    showTop();
    dispose(top, value);
}

void AppRouter::showTop()
{
    if (m_entries.empty())
        return;
    const Entry& top = m_entries.back();
    // A page deleted elsewhere leaves a null pointer: the stacks stay as they are and no signal is
    // sent.
    if (!top.page)
        return;
    if (top.fullWindow) {
        m_rootStack->setCurrentWidget(top.page);
    } else {
        // A frame page needs two switches, one inside the frame and one that raises the frame
        // itself.
        m_frameStack->setCurrentWidget(top.page);
        m_rootStack->setCurrentWidget(m_frame);
    }
    Q_EMIT routeChanged(top.path);
}

QString AppRouter::currentPath() const
{
    return m_entries.empty() ? QString() : m_entries.back().path;
}

QWidget* AppRouter::currentPage() const
{
    return m_entries.empty() ? nullptr : m_entries.back().page.data();
}

bool AppRouter::currentIsFullWindow() const
{
    return !m_entries.empty() && m_entries.back().fullWindow;
}

QList<QString> AppRouter::history() const
{
    QList<QString> paths;
    for (const Entry& entry : m_entries)
        paths.append(entry.path);
    return paths;
}

// --- the free navigation functions -------------------------------------------------

QCoro::Task<QVariant> nextRoute(const QString& path, const QVariant& arguments, bool isClearBackRoutes)
{
    AppRouter* router = AppRouter::instance();
    if (!router)
        co_return QVariant();
    if (isClearBackRoutes) {
        router->replaceAll(path);
        co_return QVariant();
    }
    // The reference parameters are read only before the wait, since the caller's temporaries may
    // be gone when the page closes.
    RouteCompletion* completion = router->push(path, arguments);
    if (!completion)
        co_return QVariant();
    co_return co_await *completion;
}

void backRoute()
{
    if (AppRouter* router = AppRouter::instance())
        router->pop();
}

void backRouteWithValue(const QVariant& value)
{
    if (AppRouter* router = AppRouter::instance())
        router->pop(value);
}

QString currentRoute()
{
    AppRouter* router = AppRouter::instance();
    return router ? router->currentPath() : QString();
}

} // namespace tavora::routing
