#include "features/home/presentation/page/see_all_director_page.h"

#include "config/di/locator.h"
#include "features/home/repositories/main_repository.h"

SeeAllDirectorPage::SeeAllDirectorPage(QWidget* parent)
    : SeeAllActorsPage(parent)
{
    pagedGrid()->setShowsIndicator(true);
}

QCoro::Task<QList<Post>> SeeAllDirectorPage::fetch(int number)
{
    return locator().get<MainRepository>().allDirector(number);
}
