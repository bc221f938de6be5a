#pragma once

#include "core/player/player_track.h"

#include <optional>

namespace tavora::player {

// What the automatic choice sets on the engine after a change of its track lists; an absent
// track leaves that kind as it was.
struct AutoTrackChoice {
    std::optional<PlayerTrack> audio;
    std::optional<PlayerTrack> subtitle;
};

// The dubbed version plays Persian audio with English subtitles, the subtitled version English
// audio with Persian subtitles: the first track of each kind whose language, lower-cased,
// contains the wanted one ("persian"/"per", "english"/"eng"). A track without a language never
// matches. When no subtitle is found and none was chosen before (`hasSubtitleChoice`), the
// subtitle becomes the engine's automatic choice.
AutoTrackChoice chooseTracks(const PlayerTracks& tracks, bool dubbed, bool hasSubtitleChoice);

// The first track whose language, lower-cased, equals `language` ("per", "eng"); the settings
// panel offers a row only for such tracks.
std::optional<PlayerTrack> trackWithLanguage(const QList<PlayerTrack>& tracks, const QString& language);

} // namespace tavora::player
