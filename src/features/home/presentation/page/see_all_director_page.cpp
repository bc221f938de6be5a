/*
 * Shows directors in the actors' grid by overriding only the list that fetch asks the repository
 * for, and turns on the loading indicator.
 */
#include "features/home/presentation/page/see_all_director_page.h"

#include "features/home/repositories/main_repository.h"

namespace tavora::home {

SeeAllDirectorPage::SeeAllDirectorPage(MainRepository& repository, QWidget* parent)
    : SeeAllActorsPage(repository, parent)
{
    pagedGrid()->setShowsIndicator(true);
}

QCoro::Task<QList<Post>> SeeAllDirectorPage::fetch(int number)
{
    return repository().allDirector(number);
}

} // namespace tavora::home
