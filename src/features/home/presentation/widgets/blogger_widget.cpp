/*
 * Builds a row with one picture card per post of the section, where painting, tapping and naming
 * all find their post through the card's index.
 */
#include "features/home/presentation/widgets/blogger_widget.h"

#include "features/home/presentation/widgets/movie_style_widget.h"
#include "widgets/movie_style_widget_pictures.h"

using namespace tavora::widgets;

namespace tavora::home {

BloggerWidget::BloggerWidget(IndexModel model, QWidget* parent)
    : SectionFrame(SectionViewKind::blogger, std::move(model), parent)
{
    auto paint = [this](QPainter& painter, const QRect& cell, int index, CardPictures& pictures) {
        // A post without an image hands an empty name to the picture painter.
        pictures.paint(painter, section().posts.at(index).image.value_or(QString()), itemArea(cell), BoxFit::cover, 12);
    };
    auto tap = [this](int index, const QRect&, const QPoint&) { tapItem(index); };
    auto* row = new CardRowView(int(section().posts.size()), paint, tap);
    row->setItemNames([this](int index) { return posterAccessibleName(section().posts.value(index)); });
    // Multiplying first keeps the integer ratio: a height of 200 gives 120 plus the inset, while 3
    // / 5 alone would be 0.
    row->setCellWidths([](int, int height) { return height * 3 / 5 + SectionSizes::itemInset; });
    setRow(row, 32.0 / 7.0);
}

} // namespace tavora::home
