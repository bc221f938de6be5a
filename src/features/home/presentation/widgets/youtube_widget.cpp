/*
 * Builds a section row whose cards paint a post's picture and open that post when tapped. The
 * hidden video area enters the layout before the row is set, and the callbacks read the posts from
 * the frame's section by index.
 */
#include "features/home/presentation/widgets/youtube_widget.h"

#include "features/home/presentation/widgets/movie_style_widget.h"
#include "widgets/movie_style_widget_pictures.h"

#include <QVBoxLayout>

using namespace tavora::widgets;

namespace tavora::home {

YoutubeWidget::YoutubeWidget(IndexModel model, QWidget* parent)
    : SectionFrame(SectionViewKind::youtube, std::move(model), parent)
    , m_videoArea(new QWidget(this))
{
    m_videoArea->setObjectName(QStringLiteral("youtubeVideoArea"));
    m_videoArea->hide();
    static_cast<QVBoxLayout*>(layout())->addWidget(m_videoArea);

    auto paint = [this](QPainter& painter, const QRect& cell, int index, CardPictures& pictures) {
        pictures.paint(painter, section().posts.at(index).image.value_or(QString()), itemArea(cell), BoxFit::cover, 10);
    };
    auto tap = [this](int index, const QRect&, const QPoint&) { tapItem(index); };
    auto* row = new CardRowView(int(section().posts.size()), paint, tap);
    row->setItemNames([this](int index) { return posterAccessibleName(section().posts.value(index)); });
    // Multiplying before dividing keeps the ratio in whole numbers: a height of 120 gives 120 * 5
    // / 3 = 200, plus the inset.
    row->setCellWidths([](int, int height) { return height * 5 / 3 + SectionSizes::itemInset; });
    setRow(row, 16.0 / 3.0);
}

} // namespace tavora::home
