/*
 * Starts a route push as a detached coroutine and logs a standard exception as a warning.
 */
#include "features/home/presentation/widgets/open_route.h"

#include "config/router/router.h"

#include <QDebug>

using namespace tavora::routing;

namespace tavora::home {

void openRoute(const RouteCall& call)
{
    // Passing the call by value keeps it in the coroutine frame after openRoute returns.
    [](RouteCall c) -> QCoro::Task<> {
        try {
            QCoro::Task<QVariant> pending = nextRoute(c.path, c.argument);
            co_await pending;
        } catch (const std::exception& error) {
            qWarning() << "Navigation to" << c.path << "failed:" << error.what();
        }
    }(call);
}

} // namespace tavora::home
