#pragma once

#include "features/home/presentation/page/feed_page.h"

// The films feed ("/movies").
class MoviesPage : public FeedPage {
    Q_OBJECT
public:
    explicit MoviesPage(FeedSources sources, QWidget* parent = nullptr);

protected:
    QCoro::Task<QList<IndexModel>> fetchSections() override;
};
