#include "features/home/presentation/page/home_page.h"

#include "config/di/locator.h"
#include "features/home/repositories/main_repository.h"
#include "features/profile/repositories/profile_repository.h"

#include <QDebug>

namespace {

// The user-info refresh runs beside the feed; the state holder takes its answer.
QCoro::Task<> refreshUser()
{
    try {
        QCoro::Task<std::optional<UserModel>> pending = locator().get<ProfileRepository>().getInfo(false);
        co_await pending;
    } catch (const std::exception& error) {
        qWarning() << "User details could not be refreshed:" << error.what();
    }
}

} // namespace

HomePage::HomePage(QWidget* parent)
    : FeedPage(parent)
{
    getData();
    refreshUser();
}

QCoro::Task<QList<IndexModel>> HomePage::fetchSections()
{
    QCoro::Task<QList<IndexModel>> pending = locator().get<MainRepository>().index();
    QList<IndexModel> result = co_await pending;
    co_return result;
}
