#include "features/series/presentation/page/series_page.h"

#include "config/di/locator.h"
#include "features/home/repositories/main_repository.h"

SeriesPage::SeriesPage(QWidget* parent)
    : FeedPage(parent)
{
    getData();
}

QCoro::Task<QList<IndexModel>> SeriesPage::fetchSections()
{
    QCoro::Task<QList<IndexModel>> pending = locator().get<MainRepository>().series();
    QList<IndexModel> result = co_await pending;
    co_return result;
}
