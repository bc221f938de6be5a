/*
 * Builds a row of wide tiles, one per term, with the name written over the lower edge of the
 * picture. The row view receives a count and callbacks; the callbacks look the term up by index
 * when called, so the section's terms must not become fewer than that count.
 */
#include "features/home/presentation/widgets/category_widget.h"

#include "core/style/app_styles.h"
#include "features/home/presentation/widgets/movie_style_widget.h"
#include "widgets/movie_style_widget_pictures.h"

#include <QPainter>

using namespace tavora::style;
using namespace tavora::widgets;

namespace tavora::home {

CategoryWidget::CategoryWidget(IndexModel model, QWidget* parent)
    : SectionFrame(SectionViewKind::category, std::move(model), parent)
{
    auto paint = [this](QPainter& painter, const QRect& cell, int index, CardPictures& pictures) {
        const Terms& term = section().terms.at(index);
        const QRect tile = itemArea(cell);
        pictures.paint(painter, term.term_image.value_or(QString()), tile, BoxFit::cover, 12);
        const QFont font = bold16Style();
        const int lineHeight = QFontMetrics(font).lineSpacing();
        paintElidedText(painter,
                        QRect(tile.left() + 12, tile.bottom() - lineHeight - 10, tile.width() - 24, lineHeight),
                        term.name.value_or(QString()), font, AppColors::white, Qt::AlignRight);
    };
    auto tap = [this](int index, const QRect&, const QPoint&) { tapItem(index); };
    auto* row = new CardRowView(int(section().terms.size()), paint, tap);
    row->setItemNames([this](int index) { return section().terms.value(index).name.value_or(QString()); });
    row->setCellWidths([](int, int height) { return qRound(height * 1.6) + SectionSizes::itemInset; });
    setRow(row, 6.0);
}

} // namespace tavora::home
