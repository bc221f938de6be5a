/*
 * Tracks the way through a title's links: a film shows its links at once, a series first needs a
 * season and then an episode to be opened. openSeason and openEpisode turn the flags and indexes
 * into a pointer or null, which rows and openEpisodeAt build on. rows lists the links for that
 * position and the chosen version, and playArgument packs them for the player. Seen marks are
 * written straight into the shared record.
 */
#include "features/home/data/rules/post_link_state.h"

#include <QVariantList>
#include <QVariantMap>

namespace tavora::home {

namespace {

QList<LinkRow> episodeRows(const std::optional<Dub>& dub)
{
    QList<LinkRow> rows;
    // The visible text carries a prefix; the bare ladder label is kept beside it because
    // playlistAddress compares labels exactly.
    for (const DubQuality& quality : availableQualities(dub))
        rows.append({QStringLiteral("کیفیت ") + quality.label, quality.link, quality.label});
    return rows;
}

QString flip(std::optional<bool>& see)
{
    // A mark that was never set counts as not seen, so its first flip gives "add".
    const bool seen = see.value_or(false);
    see = !seen;
    return seen ? QStringLiteral("remove") : QStringLiteral("add");
}

} // namespace

SharedPostDetails postDetailsFromArgument(const QVariant& argument)
{
    if (argument.metaType() == QMetaType::fromType<SharedPostDetails>())
        return argument.value<SharedPostDetails>();
    if (argument.metaType() == QMetaType::fromType<PostDetailsModel>())
        return std::make_shared<PostDetailsModel>(argument.value<PostDetailsModel>());
    return nullptr;
}

bool PostLinkState::isFilm() const
{
    return record && record->post_type == QStringLiteral("movies");
}

const LinkDownload* PostLinkState::openSeason() const
{
    if (!record || !seasonOpen || seasonIndex < 0 || seasonIndex >= record->link_download.size())
        return nullptr;
    // The pointer leads into the record's own list, so it holds only as long as that list is
    // neither replaced nor resized.
    return &record->link_download[seasonIndex];
}

const ListElement* PostLinkState::openEpisode() const
{
    const LinkDownload* season = openSeason();
    if (!season || !episodeOpen || episodeIndex < 0 || episodeIndex >= season->list.size())
        return nullptr;
    return &season->list[episodeIndex];
}

void PostLinkState::applyFilmTabs()
{
    if (!isFilm() || !record->movie_link_download)
        return;
    // Tabs are only hidden here, not shown again. With neither version present both go, and the
    // second check leaves dubbed selected.
    if (record->movie_link_download->dub.isEmpty()) {
        showDubbedTab = false;
        dubbedSelected = false;
    }
    if (record->movie_link_download->sub.isEmpty()) {
        showSubtitledTab = false;
        dubbedSelected = true;
    }
}

void PostLinkState::openSeasonAt(int index)
{
    if (!record || index < 0 || index >= record->link_download.size())
        return;
    seasonIndex = index;
    seasonOpen = true;
    // episodeIndex still belongs to the season opened before, so the episode stays closed until
    // openEpisodeAt sets a new one.
    episodeOpen = false;
}

void PostLinkState::openEpisodeAt(int index)
{
    const LinkDownload* season = openSeason();
    if (!season || index < 0 || index >= season->list.size())
        return;
    episodeIndex = index;
    episodeOpen = true;
    const ListElement* episode = &season->list[index];
    const bool hasDub = !availableQualities(episode->dub).isEmpty();
    const bool hasSub = !availableQualities(episode->sub).isEmpty();
    showDubbedTab = hasDub;
    showSubtitledTab = hasSub;
    // With both versions the current choice stays; with only one it moves there; with none it ends
    // on dubbed while both tabs are hidden.
    if (!hasDub && hasSub)
        dubbedSelected = false;
    else if (!hasSub)
        dubbedSelected = true;
}

bool PostLinkState::goBack()
{
    if (isFilm())
        return false;
    // One call closes one level, the innermost first: from an open episode two calls lead back to
    // the seasons and a third returns false.
    if (episodeOpen) {
        episodeOpen = false;
        return true;
    }
    if (seasonOpen) {
        seasonOpen = false;
        return true;
    }
    return false;
}

void PostLinkState::selectDubbed(bool dubbed)
{
    dubbedSelected = dubbed;
}

QList<LinkRow> PostLinkState::rows() const
{
    QList<LinkRow> out;
    if (isFilm()) {
        if (!record->movie_link_download)
            return out;
        const QList<MoviesDub>& links = dubbedSelected ? record->movie_link_download->dub
                                                       : record->movie_link_download->sub;
        for (const MoviesDub& link : links)
            out.append({link.title.value_or(QString()), link.link.value_or(QString()), link.qualityLabel()});
        return out;
    }
    const ListElement* episode = openEpisode();
    if (!episode)
        return out;
    return episodeRows(dubbedSelected ? episode->dub : episode->sub);
}

QVariant PostLinkState::playArgument(int row) const
{
    const QList<LinkRow> all = rows();
    if (row < 0 || row >= all.size() || !record)
        return {};
    QVariantList qualities;
    for (const LinkRow& r : all) {
        QVariantMap entry;
        if (r.qualityLabel) // a film link without a title gives no key
            entry.insert(*r.qualityLabel, r.link);
        qualities.append(entry);
    }
    QVariantList argument{qualities, QVariant::fromValue(*record), all[row].link, dubbedSelected};
    // An episode's list has seven items and a film's four, the two shapes
    // PostPlayerArguments::fromRouteArgument reads.
    if (!isFilm()) {
        argument.append(seasonIndex);
        argument.append(episodeIndex);
        argument.append(all[row].qualityLabel.value_or(QString()));
    }
    return argument;
}

QString PostLinkState::toggleSeasonSeen(int index)
{
    if (!record || index < 0 || index >= record->link_download.size())
        return {};
    return flip(record->link_download[index].see);
}

QString PostLinkState::toggleEpisodeSeen(int index)
{
    // openSeason checks seasonIndex against the record, which the indexing below relies on; the
    // mark itself has to go through the record's mutable list.
    if (!record || !openSeason())
        return {};
    QList<ListElement>& list = record->link_download[seasonIndex].list;
    if (index < 0 || index >= list.size())
        return {};
    return flip(list[index].see);
}

} // namespace tavora::home
