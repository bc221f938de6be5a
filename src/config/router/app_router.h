#pragma once

#include "config/router/route_table.h"

#include <QObject>
#include <QPointer>
#include <QVariant>

#include <coroutine>
#include <memory>
#include <vector>

class QStackedWidget;
class QWidget;

namespace tavora::routing {

// The close of one pushed page, awaited by whoever pushed it (`co_await *completion` gives
// the value the page closed with). The waiter resumes as soon as `finish` is called, once; a
// page dropped without being closed (the router torn down first) still ends its waiter, with
// no value, so no coroutine is left waiting forever. (Not a queued signal: a queued call
// to an object being destroyed is dropped, and its waiter with it.)
class RouteCompletion : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~RouteCompletion() override { finish({}); }
    void finish(const QVariant& value);

    struct Awaiter {
        RouteCompletion* completion;
        [[nodiscard]] bool await_ready() const noexcept { return completion->m_finished; }
        void await_suspend(std::coroutine_handle<> waiter) noexcept { completion->m_waiter = waiter; }
        [[nodiscard]] QVariant await_resume() const { return completion->m_value; }
    };
    Awaiter operator co_await() noexcept { return Awaiter{this}; }

private:
    bool m_finished = false;
    QVariant m_value;
    std::coroutine_handle<> m_waiter;
};

// The program's navigation history. Full-window pages sit in the root stack; frame pages
// sit in the frame's own stack, beside the side menu. Pages below the top stay alive
// (hidden) so that going back shows them as they were.
class AppRouter : public QObject {
    Q_OBJECT
public:
    // `frame` is the side-menu frame and `frameStack` the place for its pages inside it;
    // both are owned by `rootStack`'s widget tree.
    AppRouter(QStackedWidget* rootStack, QWidget* frame, QStackedWidget* frameStack,
              QList<RouteDefinition> routes = routeTable(), QObject* parent = nullptr);
    ~AppRouter() override;

    // Pushes `path`; the returned object is awaited for the value the page closes with.
    // Returns null (and changes nothing) for an unknown path.
    RouteCompletion* push(const QString& path, const QVariant& argument);
    // Replaces the whole history by `path`, without an argument.
    void replaceAll(const QString& path);
    // Closes the top page with `value`; the last page stays.
    void pop(const QVariant& value = {});

    [[nodiscard]] int depth() const { return int(m_entries.size()); }
    [[nodiscard]] QString currentPath() const;
    [[nodiscard]] QWidget* currentPage() const;
    [[nodiscard]] bool currentIsFullWindow() const;
    [[nodiscard]] bool canPop() const { return m_entries.size() > 1; }
    [[nodiscard]] QList<QString> history() const;

    // The router that `nextRoute` and `backRoute` use.
    static AppRouter* instance();
    static void setInstance(AppRouter* router);

Q_SIGNALS:
    void routeChanged(const QString& path);

private:
    struct Entry {
        QString path;
        bool fullWindow = false;
        QPointer<QWidget> page;
        std::unique_ptr<RouteCompletion> completion;
    };

    const RouteDefinition* find(const QString& path) const;
    Entry makeEntry(const RouteDefinition& route, const QVariant& argument);
    void dispose(Entry& entry, const QVariant& value);
    void showTop();

    QPointer<QStackedWidget> m_rootStack;
    QPointer<QWidget> m_frame;
    QPointer<QStackedWidget> m_frameStack;
    QList<RouteDefinition> m_routes;
    std::vector<Entry> m_entries;
};

} // namespace tavora::routing
