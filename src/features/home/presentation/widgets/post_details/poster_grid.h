#pragma once

// The grids of titles on the title and person pages. The one place that picks the poster
// card, so the card can be swapped for the catalogue's shared one in a single line.

#include "features/home/data/model/index_model.h"

#include <QList>
#include <QWidget>

#include <functional>

namespace tavora::home {

class AspectGrid;

// One vertical poster card for `post`; `onTap` opens it.
QWidget* posterCard(const Post& post, std::function<void()> onTap);

// A grid of poster cards that grows with its content: `columns` columns, `spacing` apart,
// each cell `heightFactor` times as high as wide. A tap opens "/movie-details" with the
// title's id.
AspectGrid* posterGrid(const QList<Post>& posts, int columns, int spacing, qreal heightFactor,
                       QWidget* parent = nullptr);

} // namespace tavora::home
