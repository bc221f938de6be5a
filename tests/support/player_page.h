#pragma once

// The full player page as the player tests open it. (Header only: the tests that use it link
// the widgets library.)

#include "config/app_styles.h"
#include "config/di/locator.h"
#include "features/home/data/player/post_player_arguments.h"
#include "core/provider/tool_bar_provider.h"
#include "features/home/data/model/post_details_model.h"
#include "features/home/presentation/page/post_details_page/post_player_page.h"

#include <QSize>
#include <QTest>

#include <memory>

namespace testsupport {

// What the page needs from the program: the fonts and the title bar's state holder.
inline void preparePlayerPages()
{
    registerAppFonts();
    if (!locator().isRegistered<ToolBarProvider>())
        locator().registerSingleton(std::make_unique<ToolBarProvider>());
}

// A film record to play.
inline PostDetailsModel playerTestFilm()
{
    PostDetailsModel record;
    record.post_type = QStringLiteral("movies");
    record.title = QStringLiteral("فیلم آزمایشی");
    return record;
}

// The page shown at `size`, then handed its arguments as the router would; null when the
// window never showed.
inline std::unique_ptr<PostPlayerPage> openPlayerPage(const PostPlayerArguments& args, QSize size)
{
    auto page = std::make_unique<PostPlayerPage>();
    page->resize(size);
    page->show();
    if (!QTest::qWaitForWindowExposed(page.get()))
        return nullptr;
    page->setRouteArgument(args.toRouteArgument());
    return page;
}

} // namespace testsupport
