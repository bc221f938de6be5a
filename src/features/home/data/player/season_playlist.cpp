/*
 * Looks up the addresses of a series' episodes and builds a season's playlist from them.
 * seasonMedia walks the episode positions, gets the qualities of each from seriesQualityList and
 * lets playlistAddress pick one. Positions outside the record give empty results.
 */
#include "features/home/data/player/season_playlist.h"

using namespace tavora::player;

namespace tavora::home {

QualityList seriesQualityList(const PostDetailsModel& record, int season, int episode, bool dubbed)
{
    QualityList out;
    if (season < 0 || season >= record.link_download.size())
        return out;
    const QList<ListElement>& episodes = record.link_download[season].list;
    if (episode < 0 || episode >= episodes.size())
        return out;
    const ListElement& item = episodes[episode];
    for (const DubQuality& quality : availableQualities(dubbed ? item.dub : item.sub))
        out.append({quality.label, quality.link});
    return out;
}

QString playlistAddress(const QualityList& qualities, const QString& label)
{
    for (const QualityEntry& entry : qualities) {
        if (entry.label == label)
            return entry.address;
    }
    return qualities.isEmpty() ? QString() : qualities.first().address;
}

int episodeCount(const PostDetailsModel& record, int season)
{
    if (season < 0 || season >= record.link_download.size())
        return 0;
    return int(record.link_download[season].list.size());
}

QList<PlayerMedia> seasonMedia(const PostDetailsModel& record, int season, bool dubbed, const QString& label,
                               const QString& resumeAddress, double resumeAt)
{
    QList<PlayerMedia> media;
    const int count = episodeCount(record, season);
    for (int i = 0; i < count; ++i) {
        // An episode without links still gets an entry, with an empty address, so entry i stays
        // episode i.
        PlayerMedia entry{playlistAddress(seriesQualityList(record, season, i, dubbed), label), {}};
        // Without the empty check, episodes without an address would match an absent resume
        // address and take resumeAt.
        if (!resumeAddress.isEmpty() && entry.uri == resumeAddress)
            entry.start = resumeAt;
        media.append(entry);
    }
    return media;
}

} // namespace tavora::home
