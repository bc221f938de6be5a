/*
 * Specialises the shared feed page by overriding only where its sections come from; construction
 * already starts the load.
 */
#pragma once

#include "features/home/presentation/page/feed_page.h"

namespace tavora::series {

// The series feed ("/series").
class SeriesPage : public home::FeedPage {
    Q_OBJECT
public:
    explicit SeriesPage(home::FeedSources sources, QWidget* parent = nullptr);

protected:
    QCoro::Task<QList<home::IndexModel>> fetchSections() override;
};

} // namespace tavora::series
