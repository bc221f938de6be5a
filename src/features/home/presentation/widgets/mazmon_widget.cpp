/*
 * Sets up a card row with one cell for each term of the section and hands it to the frame. The row
 * calls back with an index to paint, tap or name a term.
 */
#include "features/home/presentation/widgets/mazmon_widget.h"

#include "widgets/movie_style_widget_pictures.h"

using namespace tavora::widgets;

namespace tavora::home {

MazmonWidget::MazmonWidget(IndexModel model, QWidget* parent)
    : SectionFrame(SectionViewKind::mazmon, std::move(model), parent)
{
    auto paint = [this](QPainter& painter, const QRect& cell, int index, CardPictures& pictures) {
        pictures.paint(painter, section().terms.at(index).term_image.value_or(QString()), itemArea(cell), BoxFit::fill,
                       12);
    };
    auto tap = [this](int index, const QRect&, const QPoint&) { tapItem(index); };
    auto* row = new CardRowView(int(section().terms.size()), paint, tap);
    row->setItemNames([this](int index) { return section().terms.value(index).name.value_or(QString()); });
    // The inset comes on top of the 2 : 1 picture: 100 high gives 200 plus the inset.
    row->setCellWidths([](int, int height) { return height * 2 + SectionSizes::itemInset; });
    setRow(row, 16.0 / 3.0);
}

} // namespace tavora::home
