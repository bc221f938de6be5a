#pragma once

#include "features/home/presentation/page/see_all_actors_page.h"

namespace tavora::home {

// All the featured directors: the actors' grid, fed by the directors' list, with the loading
// indicator while the first page is on its way.
class SeeAllDirectorPage : public SeeAllActorsPage {
    Q_OBJECT
public:
    explicit SeeAllDirectorPage(MainRepository& repository, QWidget* parent = nullptr);

protected:
    QCoro::Task<QList<Post>> fetch(int number) override;
};

} // namespace tavora::home
