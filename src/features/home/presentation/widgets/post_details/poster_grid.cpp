#include "features/home/presentation/widgets/post_details/poster_grid.h"

#include "config/router/router.h"
#include "core/extensions/text_direction.h"
#include "core/widgets/common.h"
#include "core/widgets/photo_widget.h"
#include "features/home/presentation/widgets/post_details/title_page_widgets.h"

#include <QLabel>
#include <QVBoxLayout>

QWidget* posterCard(const Post& post, std::function<void()> onTap)
{
    auto* card = new ClickArea(std::move(onTap));
    card->setObjectName(QStringLiteral("posterCard"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* picture = ImageWidget::imageNetwork(post.image.value_or(QString()), 0, BoxFit::cover,
                                              std::nullopt, 10, card);
    picture->setMinimumSize(0, 0);
    picture->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    picture->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    column->addWidget(picture, 1);
    QLabel* title = textLabel(isolate(post.title.value_or(QString())), bold12Style(), AppColors::white, card);
    title->setAlignment(Qt::AlignCenter);
    title->setFixedHeight(title->fontMetrics().height() + 2);
    column->addWidget(title);
    return card;
}

AspectGrid* posterGrid(const QList<Post>& posts, int columns, int spacing, qreal heightFactor,
                       QWidget* parent)
{
    auto* grid = new AspectGrid(columns, spacing, heightFactor, parent);
    QList<QWidget*> cells;
    for (const Post& post : posts) {
        const qint64 id = post.id.value_or(0);
        cells.append(posterCard(post, [id] { nextRoute(QStringLiteral("/movie-details"), id); }));
    }
    grid->setCells(cells);
    return grid;
}
