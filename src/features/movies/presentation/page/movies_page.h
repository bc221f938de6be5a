/*
 * Declares a feed page that supplies only its own sections and takes everything else from
 * FeedPage.
 */
#pragma once

#include "features/home/presentation/page/feed_page.h"

namespace tavora::movies {

// The films feed ("/movies").
class MoviesPage : public home::FeedPage {
    Q_OBJECT
public:
    explicit MoviesPage(home::FeedSources sources, QWidget* parent = nullptr);

protected:
    QCoro::Task<QList<home::IndexModel>> fetchSections() override;
};

} // namespace tavora::movies
