#pragma once

// The full player page as the player tests open it. (Header only: the tests that use it link
// the widgets library.)

#include "core/provider/tool_bar_provider.h"
#include "core/style/app_styles.h"
#include "features/home/data/model/post_details_model.h"
#include "features/home/data/player/post_player_arguments.h"
#include "features/home/presentation/page/post_details_page/post_player_page.h"

#include <QSize>
#include <QTest>

#include <memory>

namespace testsupport {

// The title bar's state holder the test pages are handed.
inline tavora::app::ToolBarProvider& playerToolBar()
{
    static tavora::app::ToolBarProvider bar;
    return bar;
}

// What the page needs from the program: the fonts.
inline void preparePlayerPages()
{
    tavora::style::registerAppFonts();
}

// A film record to play.
inline tavora::home::PostDetailsModel playerTestFilm()
{
    tavora::home::PostDetailsModel record;
    record.post_type = QStringLiteral("movies");
    record.title = QStringLiteral("فیلم آزمایشی");
    return record;
}

// The page shown at `size`, then handed its arguments as the router would; null when the
// window never showed.
inline std::unique_ptr<tavora::home::PostPlayerPage> openPlayerPage(const tavora::home::PostPlayerArguments& args,
                                                                    QSize size)
{
    auto page = std::make_unique<tavora::home::PostPlayerPage>(&playerToolBar());
    page->resize(size);
    page->show();
    if (!QTest::qWaitForWindowExposed(page.get()))
        return nullptr;
    page->setRouteArgument(args.toRouteArgument());
    return page;
}

} // namespace testsupport
