/*
 * Shows a section's people as a row of round portraits with their names beneath. The row gets its
 * painting, tapping, naming and cell width as callbacks, and these find a person by index in the
 * section's posts, whose count also sets the number of cells.
 */
#include "features/home/presentation/widgets/artists_widget.h"

#include "core/style/app_styles.h"
#include "features/home/presentation/widgets/movie_style_widget.h"
#include "widgets/movie_style_widget_pictures.h"

#include <QPainter>

using namespace tavora::style;
using namespace tavora::widgets;

namespace tavora::home {

using namespace Qt::StringLiterals;

namespace {
constexpr int portrait = 150;
constexpr int rowHeight = 180;
} // namespace

ArtistsWidget::ArtistsWidget(IndexModel model, QWidget* parent)
    : SectionFrame(SectionViewKind::artists, std::move(model), parent)
{
    auto paint = [this](QPainter& painter, const QRect& cell, int index, CardPictures& pictures) {
        const Post& person = section().posts.at(index);
        const QRect area = itemArea(cell);
        // QRect::center rounds down, hence the 1: an area from x = 0 to 149 has its centre at 74,
        // and 74 - 75 + 1 gives 0.
        const QRect circle(area.center().x() - portrait / 2 + 1, area.top(), portrait, portrait);
        pictures.paintPortrait(painter, person.image.value_or(QString()), circle);
        // The portrait ends at 149 below the area's top, so the name takes 155 to 178 and fits the
        // row height of 180.
        paintElidedText(painter, QRect(area.left(), circle.bottom() + 6, area.width(), 24),
                        person.name.value_or(QString()), regular12Style(), AppColors::white, Qt::AlignHCenter);
    };
    auto tap = [this](int index, const QRect&, const QPoint&) { tapItem(index); };
    auto* row = new CardRowView(int(section().posts.size()), paint, tap);
    row->setItemNames([this](int index) { return posterAccessibleName(section().posts.value(index)); });
    row->setCellWidths([](int, int) { return portrait + SectionSizes::itemInset; });
    setRow(row, 1, rowHeight);
}

} // namespace tavora::home
