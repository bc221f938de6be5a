#include "ui/mpv_preload.h"

#include "config/router/app_router.h"
#include "core/player/player_module_loader.h"

#include <QMetaObject>

using namespace tavora::player;
using namespace tavora::routing;

namespace tavora::shell {

void preloadPlayerOnHome(AppRouter& router)
{
    QObject::connect(&router, &AppRouter::routeChanged, &router, [&router](const QString& path) {
        if (path != QLatin1String("/home"))
            return;
        // After the page has been laid out; the module opens on a worker thread. Once loaded
        // this does nothing; after a failure it tries again.
        QMetaObject::invokeMethod(
            &router, [] { PlayerModuleLoader::instance().load(); }, Qt::QueuedConnection);
    });
}

} // namespace tavora::shell
