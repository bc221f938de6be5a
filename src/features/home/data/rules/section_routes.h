#pragma once

// Where the catalogue's section views lead: the "مشاهده همه" action of each section and the
// tap on one of its items. These argument lists are the contract with the listing pages.

#include "features/home/data/model/index_model.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace tavora::home {

// The view a feed section is shown as.
enum class SectionViewKind {
    slider,
    moive,
    artists,
    blogger,
    mazmon,
    trales,
    category,
    youtube,
    collection,
    dailyPost,
    closingSpace,
};

struct RouteCall {
    QString path;
    QVariant argument;
};

// The "مشاهده همه" action of a section view; nothing for views without one.
std::optional<RouteCall> seeAllRoute(SectionViewKind kind, const IndexModel& section);

// A tap on item `index` of the section's row (its posts, or its terms for the theme and
// category views).
std::optional<RouteCall> itemRoute(SectionViewKind kind, const IndexModel& section, int index);

// A copy of `section` made through its JSON form, titled `title` (the empty text for none).
IndexModel sectionCopyTitled(const IndexModel& section, const std::optional<QString>& title);

// The player's arguments for playing `address` as a preview or trailer of `post`.
QVariant previewPlayerArguments(const Post& post, const QString& address);

} // namespace tavora::home
