#pragma once

#include "features/home/data/model/post_details_model.h"
#include "features/home/data/player/season_playlist.h"

#include <QVariant>

#include <optional>

namespace tavora::home {

// The route argument of "/post-player": a list of
//   0 the offered qualities, a list of one-entry maps {label: address} (empty for a preview),
//   1 the title (a PostDetailsModel) or nothing,
//   2 the address to play first (nothing counts as the empty text),
//   3 whether the dubbed version was chosen,
//   4, 5 episodes only: the season's position in `link_download` and the episode's in its list,
//   6 episodes only: the ladder label of the chosen quality.
struct PostPlayerArguments {
    QualityList qualities;
    std::optional<PostDetailsModel> record;
    QString address;
    bool dubbed = false;
    std::optional<int> seasonIndex;
    std::optional<int> episodeIndex;
    QString label;

    // Nothing when one of the positions 0 to 3 is missing or of the wrong kind. A position 4
    // or 5 that is not an integer is left absent.
    static std::optional<PostPlayerArguments> fromRouteArgument(const QVariant& argument);
    [[nodiscard]] QVariant toRouteArgument() const;
};

} // namespace tavora::home
