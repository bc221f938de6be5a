/*
 * Builds the program's long-lived objects and hands each its dependencies through its constructor,
 * with a registry keyed by type as the owner. Control runs from the guarded setup into the
 * overload that takes a registry, then through three stages. Later stages look up what earlier
 * ones stored, and a lookup of an absent type throws, so the order of stages matters. Teardown
 * runs in reverse order of registration, so dependents go before what they were given.
 */
#include "config/di/di.h"

#include "config/di/locator.h"
#include "core/downloads/download_engine.h"
#include "core/downloads/download_manager_provider.h"
#include "core/downloads/download_store.h"
#include "core/provider/page_provider.h"
#include "core/provider/tool_bar_provider.h"
#include "core/utils/window_manager_helper.h"
#include "features/authentication/data/data_source/auth_api_provider.h"
#include "features/authentication/repositories/auth_repository.h"
#include "features/bookmark_page/data/data_source/bookmark_api_provider.h"
#include "features/bookmark_page/repositories/bookmark_repository.h"
#include "features/home/data/data_source/main_api_provider.h"
#include "features/home/repositories/main_repository.h"
#include "features/profile/data/data_source/remote/plan_api_provider.h"
#include "features/profile/data/data_source/remote/profile_api_provider.h"
#include "features/profile/data/user_provider.h"
#include "features/profile/repositories/plan_repository.h"
#include "features/profile/repositories/profile_repository.h"

#include <stdexcept>

using namespace tavora::app;
using namespace tavora::auth;
using namespace tavora::bookmarks;
using namespace tavora::downloads;
using namespace tavora::home;
using namespace tavora::profile;

namespace tavora::di {

namespace {
bool g_initialised = false;
}

// Created on the first call and destroyed at program exit, when its destructor drops the entries.
Locator& locator()
{
    static Locator instance;
    return instance;
}

void setupLocator()
{
    if (g_initialised)
        throw std::logic_error("The field \"locator\" is already initialised");
    // Set before filling, so if a registration throws, another call is still refused instead of
    // running over a partly filled registry.
    g_initialised = true;
    setupLocator(locator());
}

// Does not consult the flag, so it can fill a separate registry. Filling the same one twice throws
// at the first registration, because that type is already present.
void setupLocator(Locator& target)
{
    target.registerSingleton(std::make_unique<WindowManagerHelper>());
    registerApiProvider(target);
    registerRepositury(target);
    registerProvider(target);
}

void registerApiProvider(Locator& target)
{
    target.registerSingleton(std::make_unique<AuthApiProvider>());
    target.registerSingleton(std::make_unique<MainApiProvider>());
    target.registerSingleton(std::make_unique<BookmarkApiProvider>());
    target.registerSingleton(std::make_unique<ProfileApiProvider>());
    target.registerSingleton(std::make_unique<PlanApiProvider>());
    // Starts opening the "video-storage" store; callers await `opened()`.
    target.registerSingleton(std::make_unique<VideoStorageApiProvider>());
}

// Needs the API providers in place: each lookup here throws std::logic_error otherwise.
void registerRepositury(Locator& target)
{
    target.registerSingleton(std::make_unique<AuthRepository>(target.get<AuthApiProvider>()));
    target.registerSingleton(std::make_unique<MainRepository>(target.get<MainApiProvider>()));
    target.registerSingleton(std::make_unique<BookmarkRepository>(target.get<BookmarkApiProvider>()));
    target.registerSingleton(std::make_unique<ProfileRepository>(target.get<ProfileApiProvider>()));
    target.registerSingleton(std::make_unique<PlanRepository>(target.get<PlanApiProvider>()));
}

void registerProvider(Locator& target)
{
    target.registerSingleton(std::make_unique<PageProvider>());
    target.registerSingleton(std::make_unique<UserProvider>());
    target.registerSingleton(std::make_unique<ToolBarProvider>());
    // The registry owns the engine; the returned reference stays valid until that entry is
    // dropped. The manager is registered after it and so is destroyed first.
    auto& engine = target.registerSingleton(std::make_unique<DownloadEngine>());
    target.registerSingleton(std::make_unique<DownloadManagerProvider>(target.get<VideoStorageApiProvider>(), engine));
}

} // namespace tavora::di
