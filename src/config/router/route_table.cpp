/*
 * Maps each path to a factory that builds its page. The table is made once, on first use, and
 * holds only factories; repositories and state holders are looked up in the registry when a
 * factory runs. The registry can therefore be filled after the table exists, and a page opened
 * later gets what is registered at that time. AppRouter takes this table as its default list of
 * routes.
 */
#include "config/router/route_table.h"

#include "config/di/locator.h"
#include "config/router/placeholder_page.h"
#include "core/downloads/download_manager_provider.h"
#include "core/provider/page_provider.h"
#include "core/provider/tool_bar_provider.h"
#include "features/authentication/presentation/page/forgot_password_page.h"
#include "features/authentication/presentation/page/register_page.h"
#include "features/authentication/repositories/auth_repository.h"
#include "features/bookmark_page/presentation/page/bookmark_page.h"
#include "features/bookmark_page/repositories/bookmark_repository.h"
#include "features/categories_page/presentation/page/categories_page.h"
#include "features/home/presentation/page/actor_details_page/actor_details_page.h"
#include "features/home/presentation/page/home_page.h"
#include "features/home/presentation/page/post_details_page/post_details_page.h"
#include "features/home/presentation/page/post_details_page/post_link_page.h"
#include "features/home/presentation/page/post_details_page/post_player_page.h"
#include "features/home/presentation/page/see_all_actors_page.h"
#include "features/home/presentation/page/see_all_blogger_page.h"
#include "features/home/presentation/page/see_all_collection_page.h"
#include "features/home/presentation/page/see_all_director_page.h"
#include "features/home/presentation/page/see_all_mazmon_page.h"
#include "features/home/presentation/page/see_all_page.h"
#include "features/home/presentation/page/update_page.h"
#include "features/home/repositories/main_repository.h"
#include "features/introducation/presentation/splash_page.h"
#include "features/movies/presentation/page/movies_page.h"
#include "features/profile/data/user_provider.h"
#include "features/profile/presentation/page/buy_plan_page.h"
#include "features/profile/presentation/page/download_manager_page.h"
#include "features/profile/presentation/page/profile_page.h"
#include "features/profile/repositories/plan_repository.h"
#include "features/profile/repositories/profile_repository.h"
#include "features/search/presentation/page/search_page.h"
#include "features/series/presentation/page/series_page.h"

using namespace tavora::app;
using namespace tavora::auth;
using namespace tavora::bookmarks;
using namespace tavora::categories;
using namespace tavora::di;
using namespace tavora::downloads;
using namespace tavora::home;
using namespace tavora::intro;
using namespace tavora::movies;
using namespace tavora::profile;
using namespace tavora::search;
using namespace tavora::series;

namespace tavora::routing {

namespace {

// The pages' edges: every repository and state holder a page uses is taken from the registry
// here, when the page is made, and handed to its constructor.
template <class T> T& the()
{
    // For what a page cannot do without: T has to be registered before the page is opened, as
    // nothing is checked here.
    return locator().get<T>();
}

// For the pages that also work without it (tests build them with parts of the registry).
template <class T> T* ifRegistered()
{
    // The null goes straight to the page's constructor, so this suits only parameters that are
    // pointers. PlaceholderPage, for one, tests its pointer before using it.
    return locator().isRegistered<T>() ? &locator().get<T>() : nullptr;
}

// Shared by the home, movies and series pages; called inside their factories, so the lookups
// happen at each opening.
FeedSources feedSources()
{
    return {the<MainRepository>(), the<ProfileRepository>()};
}

// Gives the see-all and search pages the same kind of listing sources, both drawn from the main
// repository.
FilteredListing::Sources listingSources()
{
    return FilteredListing::fromRepository(the<MainRepository>());
}

// The closure keeps its own copy of the path, because it stays in the table long after the
// argument is gone.
std::function<QWidget*()> placeholder(const QString& path)
{
    return [path] { return new PlaceholderPage(path, ifRegistered<PageProvider>()); };
}

// Lookups take the first entry whose path matches, so a second entry with the same path could not
// be reached. Otherwise the order does not affect which page opens.
QList<RouteDefinition> buildTable()
{
    QList<RouteDefinition> table;
    // The path is read as Latin-1, so it has to be written in that range. An entry added without a
    // factory gets a placeholder page showing its own path.
    auto add = [&table](const char* path, bool fullWindow, std::function<QWidget*()> create = {}) {
        const QString p = QString::fromLatin1(path);
        table.append({p, fullWindow, create ? std::move(create) : placeholder(p)});
    };
    // Full-window pages.
    add("/splash", true, [] { return new SplashPage(the<MainRepository>(), the<ProfileRepository>()); });
    // Takes no repository, and opens with a null tool bar provider when none is registered.
    add("/post-player", true, [] { return new PostPlayerPage(ifRegistered<ToolBarProvider>()); });
    add("/update", true, [] { return new UpdatePage(the<MainRepository>()); });
    // Pages inside the side-menu frame.
    add("/register", false, [] { return new RegisterPage(the<AuthRepository>(), the<PageProvider>()); });
    add("/forgot-password", false, [] { return new ForgotPasswordPage(the<AuthRepository>(), the<PageProvider>()); });
    // Like the others, this factory returns a page without a parent; the router gives it one by
    // adding it to a stack.
    add("/home", false, [] { return new HomePage(feedSources()); });
    add("/movies", false, [] { return new MoviesPage(feedSources()); });
    add("/series", false, [] { return new SeriesPage(feedSources()); });
    add("/see-all", false, [] { return new SeeAllPage(listingSources()); });
    add("/see-all-actors", false, [] { return new SeeAllActorsPage(the<MainRepository>()); });
    add("/see-all-mazmon", false, [] { return new SeeAllMazmonPage(the<MainRepository>()); });
    add("/see-all-collection", false, [] { return new SeeAllCollectionPage(the<MainRepository>()); });
    // The path and the page class are worded differently here. Callers navigate by the path, so it
    // has to match their text exactly.
    add("/see-all-trales", false, [] { return new SeeAllBloggerPage(the<MainRepository>()); });
    add("/search", false, [] { return new SearchPage(listingSources()); });
    // The page receives sources made from the repository by its own static function, not the
    // repository itself.
    add("/categories", false, [] { return new CategoriesPage(CategoriesPage::fromRepository(the<MainRepository>())); });
    add("/bookmark", false, [] { return new BookmarkPage(the<BookmarkRepository>()); });
    add("/actor-details", false, [] { return new ActorDetailsPage(ifRegistered<MainRepository>()); });
    // Both dependencies are optional and looked up separately, so either may be null without the
    // other.
    add("/movie-details", false,
        [] { return new PostDetailsPage(ifRegistered<MainRepository>(), ifRegistered<UserProvider>()); });
    add("/post-link", false, [] { return new PostLinkPage(the<DownloadManagerProvider>()); });
    add("/profie", false, [] { return new ProfilePage(the<ProfileRepository>(), the<UserProvider>()); });
    add("/buy-plan", false, [] { return new BuyPlanPage(the<PlanRepository>(), the<ProfileRepository>()); });
    add("/download-manager", false, [] { return new DownloadManagerPage(the<DownloadManagerProvider>()); });
    add("/see-all-directors", false, [] { return new SeeAllDirectorPage(the<MainRepository>()); });
    return table;
}

} // namespace

// The local static is initialised once even when several threads call first, and the reference
// stays valid until the program ends.
const QList<RouteDefinition>& routeTable()
{
    static const QList<RouteDefinition> table = buildTable();
    return table;
}

// Matches the whole path, case included: "/Home" and "/home/" both give null. It searches the
// shared table, while AppRouter::find searches the list its router was built with. The pointer
// refers into the static table and must not be deleted.
const RouteDefinition* findRoute(const QString& path)
{
    for (const RouteDefinition& route : routeTable()) {
        if (route.path == path)
            return &route;
    }
    return nullptr;
}

} // namespace tavora::routing
