/*
 * Feeds the inherited page with the sections that the main repository's movie() returns.
 */
#include "features/movies/presentation/page/movies_page.h"

#include "features/home/repositories/main_repository.h"

using namespace tavora::home;

namespace tavora::movies {

MoviesPage::MoviesPage(FeedSources sources, QWidget* parent)
    : FeedPage(sources, parent)
{
    // Called here because a virtual call from FeedPage's constructor could not reach this class's
    // fetchSections().
    getData();
}

QCoro::Task<QList<IndexModel>> MoviesPage::fetchSections()
{
    QCoro::Task<QList<IndexModel>> pending = sources().main.movie();
    QList<IndexModel> result = co_await pending;
    co_return result;
}

} // namespace tavora::movies
