/*
 * Shows a section's posts as a row of poster cards in the shared frame, by giving the row
 * callbacks that paint, name, size and open an item, with the posts read from the section the
 * frame keeps.
 */
#include "features/home/presentation/widgets/trales_widget.h"

#include "features/home/presentation/widgets/movie_style_widget.h"

using namespace tavora::widgets;

namespace tavora::home {

TralesWidget::TralesWidget(IndexModel model, QWidget* parent)
    : SectionFrame(SectionViewKind::trales, std::move(model), parent)
{
    auto paint = [this](QPainter& painter, const QRect& cell, int index, CardPictures& pictures) {
        paintPosterCard(painter, cell, PosterCardStyle::trales, section().posts.at(index), pictures,
                        SectionSizes::itemInset);
    };
    auto tap = [this](int index, const QRect& cell, const QPoint& pos) {
        // Taps in the cell but outside the card's own tap area do nothing.
        if (posterCardTapArea(PosterCardStyle::trales, cell, SectionSizes::itemInset).contains(pos))
            tapItem(index);
    };
    auto* row = new CardRowView(int(section().posts.size()), paint, tap);
    row->setItemNames([this](int index) { return posterAccessibleName(section().posts.value(index)); });
    row->setCellWidths([](int, int height) {
        // The inset is added after the aspect, so the card keeps its proportions once the inset is
        // taken off.
        return qRound(height * posterCardAspect(PosterCardStyle::trales)) + SectionSizes::itemInset;
    });
    setRow(row, 6.0);
}

} // namespace tavora::home
