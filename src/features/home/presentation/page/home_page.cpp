#include "features/home/presentation/page/home_page.h"

#include "config/router/router.h"
#include "features/home/data/update/update_rules.h"
#include "features/home/repositories/main_repository.h"
#include "features/profile/repositories/profile_repository.h"

#include <QDebug>
#include <QPointer>

using namespace tavora::profile;
using namespace tavora::routing;

namespace tavora::home {

namespace {

// The user-info refresh runs beside the feed; the state holder takes its answer.
QCoro::Task<> refreshUser(ProfileRepository& profile)
{
    try {
        QCoro::Task<std::optional<UserModel>> pending = profile.getInfo(false);
        co_await pending;
    } catch (const std::exception& error) {
        qWarning() << "User details could not be refreshed:" << error.what();
    }
}

// Asks the service for its current version and, when it is newer than this program, opens
// the update notice on top of the home page. Any failure means no notice.
QCoro::Task<> checkForUpdate(MainRepository& main, QPointer<HomePage> page)
{
    try {
        QCoro::Task<std::optional<nlohmann::ordered_json>> pending = main.checkversion();
        std::optional<nlohmann::ordered_json> answer = co_await pending;
        if (!page)
            co_return;
        const bool offered = shouldOfferUpdate(answer);
        if (!offered) {
            Q_EMIT page->versionChecked(false);
            co_return;
        }
        QCoro::Task<QVariant> notice = nextRoute(QStringLiteral("/update"));
        if (page)
            Q_EMIT page->versionChecked(true);
        co_await notice;
    } catch (const std::exception& error) {
        qWarning() << "Version check failed:" << error.what();
    }
}

} // namespace

HomePage::HomePage(FeedSources sources, QWidget* parent)
    : FeedPage(sources, parent)
{
    getData();
    refreshUser(sources.profile);
    checkForUpdate(sources.main, QPointer<HomePage>(this));
}

QCoro::Task<QList<IndexModel>> HomePage::fetchSections()
{
    QCoro::Task<QList<IndexModel>> pending = sources().main.index();
    QList<IndexModel> result = co_await pending;
    co_return result;
}

} // namespace tavora::home
