/*
 * Supplies the feed page with the series sections, awaited from the main repository.
 */
#include "features/series/presentation/page/series_page.h"

#include "features/home/repositories/main_repository.h"

using namespace tavora::home;

namespace tavora::series {

SeriesPage::SeriesPage(FeedSources sources, QWidget* parent)
    : FeedPage(sources, parent)
{
    // Called here because during the base constructor fetchSections() would not yet resolve to
    // this override.
    getData();
}

QCoro::Task<QList<IndexModel>> SeriesPage::fetchSections()
{
    QCoro::Task<QList<IndexModel>> pending = sources().main.series();
    QList<IndexModel> result = co_await pending;
    co_return result;
}

} // namespace tavora::series
