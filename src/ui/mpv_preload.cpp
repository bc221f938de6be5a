#include "ui/mpv_preload.h"

#include "config/router/app_router.h"
#include "core/player/player_module_loader.h"

#include <QMetaObject>
#include <QStringList>

using namespace tavora::player;
using namespace tavora::routing;

namespace tavora::shell {

namespace {
// The pages one step or less from a video.
bool leadsToVideo(const QString& path)
{
    static const QStringList paths{QStringLiteral("/movie-details"), QStringLiteral("/post-link"),
                                   QStringLiteral("/post-player"), QStringLiteral("/see-all-trales"),
                                   QStringLiteral("/see-all")};
    return paths.contains(path);
}
} // namespace

void preloadPlayerNearVideo(AppRouter& router)
{
    QObject::connect(&router, &AppRouter::routeChanged, &router, [&router](const QString& path) {
        if (!leadsToVideo(path))
            return;
        // After the page has been laid out; the module opens on a worker thread. Once loaded
        // this does nothing; after a failure it tries again.
        QMetaObject::invokeMethod(
            &router, [] { PlayerModuleLoader::instance().load(); }, Qt::QueuedConnection);
    });
}

} // namespace tavora::shell
