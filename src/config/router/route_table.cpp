#include "config/router/route_table.h"

#include "config/router/placeholder_page.h"
#include "features/categories_page/presentation/page/categories_page.h"
#include "features/home/presentation/page/actor_details_page/actor_details_page.h"
#include "features/home/presentation/page/home_page.h"
#include "features/home/presentation/page/update_page.h"
#include "features/home/presentation/page/post_details_page/post_details_page.h"
#include "features/home/presentation/page/post_details_page/post_link_page.h"
#include "features/home/presentation/page/post_details_page/post_player_page.h"
#include "features/home/presentation/page/see_all_actors_page.h"
#include "features/home/presentation/page/see_all_blogger_page.h"
#include "features/home/presentation/page/see_all_collection_page.h"
#include "features/home/presentation/page/see_all_director_page.h"
#include "features/home/presentation/page/see_all_mazmon_page.h"
#include "features/home/presentation/page/see_all_page.h"
#include "features/movies/presentation/page/movies_page.h"
#include "features/series/presentation/page/series_page.h"
#include "features/introducation/presentation/splash_page.h"
#include "features/profile/presentation/page/buy_plan_page.h"
#include "features/profile/presentation/page/download_manager_page.h"
#include "features/search/presentation/page/search_page.h"

namespace {

std::function<QWidget*()> placeholder(const QString& path)
{
    return [path] { return new PlaceholderPage(path); };
}

QList<RouteDefinition> buildTable()
{
    QList<RouteDefinition> table;
    auto add = [&table](const char* path, bool fullWindow, std::function<QWidget*()> create = {}) {
        const QString p = QString::fromLatin1(path);
        table.append({p, fullWindow, create ? std::move(create) : placeholder(p)});
    };
    // Full-window pages.
    add("/splash", true, [] { return new SplashPage; });
    add("/post-player", true, [] { return new PostPlayerPage; });
    add("/update", true, [] { return new UpdatePage; });
    // Pages inside the side-menu frame.
    add("/register", false);
    add("/forgot-password", false);
    add("/home", false, [] { return new HomePage; });
    add("/movies", false, [] { return new MoviesPage; });
    add("/series", false, [] { return new SeriesPage; });
    add("/see-all", false, [] { return new SeeAllPage; });
    add("/see-all-actors", false, [] { return new SeeAllActorsPage; });
    add("/see-all-mazmon", false, [] { return new SeeAllMazmonPage; });
    add("/see-all-collection", false, [] { return new SeeAllCollectionPage; });
    add("/see-all-trales", false, [] { return new SeeAllBloggerPage; });
    add("/search", false, [] { return new SearchPage; });
    add("/categories", false, [] { return new CategoriesPage; });
    add("/bookmark", false);
    add("/actor-details", false, [] { return new ActorDetailsPage; });
    add("/movie-details", false, [] { return new PostDetailsPage; });
    add("/post-link", false, [] { return new PostLinkPage; });
    add("/profie", false);
    add("/buy-plan", false, [] { return new BuyPlanPage; });
    add("/download-manager", false, [] { return new DownloadManagerPage; });
    add("/see-all-directors", false, [] { return new SeeAllDirectorPage; });
    return table;
}

} // namespace

const QList<RouteDefinition>& routeTable()
{
    static const QList<RouteDefinition> table = buildTable();
    return table;
}

const RouteDefinition* findRoute(const QString& path)
{
    for (const RouteDefinition& route : routeTable()) {
        if (route.path == path)
            return &route;
    }
    return nullptr;
}
