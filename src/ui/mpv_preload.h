#pragma once

namespace tavora::routing {
class AppRouter;
}

namespace tavora::shell {

// Loads the video back end in the background as soon as a page that holds a video or leads to
// one is shown (a title's page, its links, the player, the trailers and the listings), so that
// the first video a viewer opens does not wait for it; the first player on a page loads it
// itself when that comes first. Neither the program's start nor the home page pays for it:
// libmpv and its libraries are some 33 MB resident.
void preloadPlayerNearVideo(routing::AppRouter& router);

} // namespace tavora::shell
