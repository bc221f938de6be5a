#pragma once

// What the links page shows and passes on, worked out from the title record and the page's
// position (open season and episode, chosen version). No widgets here, so every rule can be
// checked on its own.

#include "features/home/data/model/post_details_model.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

namespace tavora::home {

// The record shared by the details page, the links page and the player: the seen marks written
// on the links page stay with the record the details page holds.
using SharedPostDetails = std::shared_ptr<PostDetailsModel>;

// The record carried by a "/post-link" argument: a shared record, or a plain one (copied).
SharedPostDetails postDetailsFromArgument(const QVariant& argument);

// One link row: what it says, where it points and, for an episode, its ladder label.
struct LinkRow {
    QString label;
    QString link;
    std::optional<QString> qualityLabel; // film: the title's last word; episode: the ladder label
    bool operator==(const LinkRow&) const = default;
};

struct PostLinkState {
    SharedPostDetails record;
    int seasonIndex = 0;
    int episodeIndex = 0;
    bool seasonOpen = false;
    bool episodeOpen = false;
    bool showDubbedTab = true;
    bool showSubtitledTab = true;
    bool dubbedSelected = true;
    std::optional<int> addingRow;

    [[nodiscard]] bool isFilm() const;
    [[nodiscard]] const LinkDownload* openSeason() const;
    [[nodiscard]] const ListElement* openEpisode() const;

    // The film's tabs when the record arrives (nothing changes for a series).
    void applyFilmTabs();
    // Opens a season of the record; a position that names no season changes nothing.
    void openSeasonAt(int index);
    // Opens an episode of the open season and decides the tabs from its versions; a position
    // that names no episode changes nothing.
    void openEpisodeAt(int index);
    // The app bar's back button: true when it closed a level, false when the page should close.
    bool goBack();
    void selectDubbed(bool dubbed);

    [[nodiscard]] QList<LinkRow> rows() const;
    // The player's argument for playing row `row` of the current view.
    [[nodiscard]] QVariant playArgument(int row) const;

    // Flips the seen mark of a season or of an episode of the open season; returns the type
    // to send ("add" when it was not seen, "remove" when it was).
    QString toggleSeasonSeen(int index);
    QString toggleEpisodeSeen(int index);
};

} // namespace tavora::home

Q_DECLARE_METATYPE(tavora::home::SharedPostDetails)
