#pragma once

#include "features/home/data/rules/section_routes.h"
#include "features/home/presentation/widgets/feed_sources.h"

#include <QList>
#include <QWidget>

namespace tavora::home {

// One view of a feed page, not yet built: what it shows and what it is given.
struct SectionView {
    SectionViewKind kind;
    IndexModel section; // empty for the daily pick and the closing space
    QList<Post> posts;  // the carousel's slides
    // What the daily pick fetches from; the page that shows the views keeps it. Without it
    // the daily pick holds an empty place.
    const FeedSources* sources = nullptr;

    // Builds the view's widget.
    [[nodiscard]] QWidget* build() const;
    // A height to hold its place before it is built, for a list `width` wide.
    [[nodiscard]] int estimatedHeight(int width) const;
};

namespace FeedSizes {
inline constexpr int closingSpace = 30;
}

// The views of a feed, in the service's order: the first section gives the carousel and a
// poster row whatever its type; each later section gives the view its `type` names (matched
// exactly, letter case included) or nothing for a type no view shows; a 30-unit space closes
// the list. The views fetch from `sources`, which must outlive them.
QList<SectionView> fillingUiWidget(const QList<IndexModel>& sections, const FeedSources* sources = nullptr);

} // namespace tavora::home
