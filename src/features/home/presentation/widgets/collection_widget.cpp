/*
 * Builds a row of collection tiles that are painted in layers. The picture goes down first, then a
 * dark shade over its lower part, then the name and the count, so the white text stands on the
 * shade. Changing that order would cover the text or the shade.
 */
#include "features/home/presentation/widgets/collection_widget.h"

#include "core/style/app_colors.h"
#include "core/style/app_styles.h"
#include "features/home/presentation/widgets/movie_style_widget.h"
#include "widgets/movie_style_widget_pictures.h"

#include <QLinearGradient>
#include <QPainter>

using namespace tavora::style;
using namespace tavora::widgets;

namespace tavora::home {

using namespace Qt::StringLiterals;

// "تعداد : 12"; nothing after the colon when the count is missing.
static QString countLine(const Post& collection)
{
    // A count of 0 is still written as 0, since the test is for presence and not for value.
    return u"تعداد : "_s + (collection.count ? QString::number(*collection.count) : QString());
}

CollectionWidget::CollectionWidget(IndexModel model, QWidget* parent)
    : SectionFrame(SectionViewKind::collection, std::move(model), parent)
{
    auto paint = [this](QPainter& painter, const QRect& cell, int index, CardPictures& pictures) {
        const Post& collection = section().posts.at(index);
        const QRect tile = itemArea(cell);
        pictures.paint(painter, collection.image_collection.value_or(QString()), tile, BoxFit::cover, 12);
        // The gradient runs upwards, so position 0 is the bottom edge. The darkness fades out at
        // 0.6: on a tile 200 high the lower 120 are shaded and the rest is left clear.
        QLinearGradient shade(tile.bottomLeft(), tile.topLeft());
        shade.setColorAt(0, AppColors::withAlpha(AppColors::black, 220));
        shade.setColorAt(0.6, AppColors::transparent);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(roundedRectPath(tile, 12), shade);
        painter.restore();
        const QFont nameFont = bold14Style();
        const QFont countFont = regular12Style();
        const int nameHeight = QFontMetrics(nameFont).lineSpacing();
        const int countHeight = QFontMetrics(countFont).lineSpacing();
        const QRect countBox(tile.left() + 12, tile.bottom() - 10 - countHeight, tile.width() - 24, countHeight);
        // The result is nameHeight tall. With heights of 20 for the name and 16 for the count, and
        // the count on rows 100 to 115, the shift gives 80 to 95 and the adjustment moves the top
        // to 76, leaving four rows between the lines.
        paintElidedText(painter, countBox.translated(0, -nameHeight).adjusted(0, countHeight - nameHeight, 0, 0),
                        collection.name.value_or(QString()), nameFont, AppColors::white, Qt::AlignRight);
        paintElidedText(painter, countBox, countLine(collection), countFont, AppColors::white, Qt::AlignRight);
    };
    auto tap = [this](int index, const QRect&, const QPoint&) { tapItem(index); };
    auto* row = new CardRowView(int(section().posts.size()), paint, tap);
    row->setItemNames([this](int index) { return posterAccessibleName(section().posts.value(index)); });
    row->setCellWidths([](int, int height) { return height * 3 / 2 + SectionSizes::itemInset; });
    setRow(row, 36.0 / 7.0);
}

} // namespace tavora::home
