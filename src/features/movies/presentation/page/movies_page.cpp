#include "features/movies/presentation/page/movies_page.h"

#include "config/di/locator.h"
#include "features/home/repositories/main_repository.h"

MoviesPage::MoviesPage(QWidget* parent)
    : FeedPage(parent)
{
    getData();
}

QCoro::Task<QList<IndexModel>> MoviesPage::fetchSections()
{
    QCoro::Task<QList<IndexModel>> pending = locator().get<MainRepository>().movie();
    QList<IndexModel> result = co_await pending;
    co_return result;
}
