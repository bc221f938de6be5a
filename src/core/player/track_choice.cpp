/*
 * Picks tracks by their language text alone. One flag sends audio and subtitles to opposite
 * languages, and list order settles ties.
 */
#include "core/player/track_choice.h"

namespace tavora::player {

namespace {

bool isPersian(const QString& lower)
{
    return lower.contains(QLatin1String("persian")) || lower.contains(QLatin1String("per"));
}

bool isEnglish(const QString& lower)
{
    return lower.contains(QLatin1String("english")) || lower.contains(QLatin1String("eng"));
}

std::optional<PlayerTrack> firstMatching(const QList<PlayerTrack>& tracks, bool persian)
{
    for (const PlayerTrack& track : tracks) {
        if (!track.language)
            continue;
        const QString lower = track.lowerLanguage();
        if (persian ? isPersian(lower) : isEnglish(lower))
            return track;
    }
    return std::nullopt;
}

} // namespace

AutoTrackChoice chooseTracks(const PlayerTracks& tracks, bool dubbed, bool hasSubtitleChoice)
{
    AutoTrackChoice choice;
    choice.audio = firstMatching(tracks.audio, dubbed);
    // The negated flag asks for the other language: with `dubbed` true, audio takes "per" and
    // subtitles take "eng".
    choice.subtitle = firstMatching(tracks.subtitle, !dubbed);
    // After an earlier subtitle choice the field stays empty instead; audio has no such fallback.
    if (!choice.subtitle && !hasSubtitleChoice)
        choice.subtitle = PlayerTrack::autoTrack();
    return choice;
}

std::optional<PlayerTrack> trackWithLanguage(const QList<PlayerTrack>& tracks, const QString& language)
{
    for (const PlayerTrack& track : tracks) {
        // Only the track's side is lower-cased, so `language` must already be lower case: "PER"
        // would match nothing.
        if (track.language && track.lowerLanguage() == language)
            return track;
    }
    return std::nullopt;
}

} // namespace tavora::player
