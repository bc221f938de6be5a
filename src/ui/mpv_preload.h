#pragma once

namespace tavora::routing {
class AppRouter;
}

namespace tavora::shell {

// Loads the video back end in the background as soon as the home page is shown (the first
// player on a page loads it itself when that comes first), so that the first video a viewer
// opens does not wait for it, while the program's start never pays for it.
void preloadPlayerOnHome(routing::AppRouter& router);

} // namespace tavora::shell
