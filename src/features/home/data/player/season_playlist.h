#pragma once

#include "core/player/player_track.h"
#include "features/home/data/model/post_details_model.h"

#include <QList>
#include <QString>

namespace tavora::home {

// One quality the player offers: a ladder label ("1080 Full HD", "720"...) and its address.
struct QualityEntry {
    QString label;
    QString address;
    bool operator==(const QualityEntry&) const = default;
};
using QualityList = QList<QualityEntry>;

// The qualities of episode `episode` of season `season`, from its dubbed links when `dubbed`,
// its subtitled links otherwise, highest first. Empty when the episode does not exist.
QualityList seriesQualityList(const PostDetailsModel& record, int season, int episode, bool dubbed);

// The address under `label`; else the first (best) entry's; the empty text for an empty list.
QString playlistAddress(const QualityList& qualities, const QString& label);

// The number of episodes of season `season` (0 when there is no such season).
int episodeCount(const PostDetailsModel& record, int season);

// One entry per episode of the season, each at its playlist address for `label`. The entry
// whose address equals `resumeAddress` (when given) starts at `resumeAt` seconds.
QList<player::PlayerMedia> seasonMedia(const PostDetailsModel& record, int season, bool dubbed, const QString& label,
                                       const QString& resumeAddress = {}, double resumeAt = 0);

} // namespace tavora::home
