#pragma once

#include "features/home/presentation/page/feed_page.h"

// The series feed ("/series").
class SeriesPage : public FeedPage {
    Q_OBJECT
public:
    explicit SeriesPage(FeedSources sources, QWidget* parent = nullptr);

protected:
    QCoro::Task<QList<IndexModel>> fetchSections() override;
};
