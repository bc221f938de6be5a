/*
 * Builds one vertical poster card per title and hands them to an AspectGrid, which takes them as
 * its children and sizes them.
 */
#include "features/home/presentation/widgets/post_details/poster_grid.h"

#include "config/router/router.h"
#include "features/home/presentation/widgets/movie_style_widget.h"
#include "features/home/presentation/widgets/post_details/title_page_widgets.h"

using namespace tavora::routing;

namespace tavora::home {

QWidget* posterCard(const Post& post, std::function<void()> onTap)
{
    // The catalogue's vertical card, with no padding of its own: the grid spaces the cells.
    return movieVerticalUi(post, std::move(onTap), 0);
}

AspectGrid* posterGrid(const QList<Post>& posts, int columns, int spacing, qreal heightFactor, QWidget* parent)
{
    auto* grid = new AspectGrid(columns, spacing, heightFactor, parent);
    QList<QWidget*> cells;
    for (const Post& post : posts) {
        // Only the id is captured, so the tap does not depend on the loop's post; a post without
        // an id opens with 0.
        const qint64 id = post.id.value_or(0);
        cells.append(posterCard(post, [id] { nextRoute(QStringLiteral("/movie-details"), id); }));
    }
    grid->setCells(cells);
    return grid;
}

} // namespace tavora::home
