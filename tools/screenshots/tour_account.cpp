/*
 * Walks the window through the sign-in, profile, plans and bookmarks routes as a chain of
 * coroutines, handing picture names to the callbacks carried in AccountTour. A visit opens a
 * route, looks its page widget up in the window, waits for it to be ready, takes the pictures and
 * leaves again with backRoute(). The sign-in pages come first and the login follows, because the
 * remaining visits need an account. Pages are held in QPointer since a co_await can return to the
 * event loop, where a page may be destroyed; that is why the pointers are tested again after
 * waits.
 */
#include "tour_account.h"

#include "config/di/locator.h"
#include "config/router/router.h"
#include "core/storage/app_data.h"
#include "features/authentication/presentation/page/register_page.h"
#include "features/authentication/repositories/auth_repository.h"
#include "features/bookmark_page/presentation/page/bookmark_page.h"
#include "features/profile/presentation/page/buy_plan_page.h"
#include "features/profile/presentation/page/edit_info_page.h"
#include "features/profile/presentation/page/movie_request_page.h"
#include "features/profile/presentation/page/profile_page.h"
#include "features/profile/presentation/page/support_page.h"
#include "features/profile/presentation/page/transactions_page.h"
#include "widgets/bottom_sheet.h"
#include "widgets/input_widget/input_widget.h"

#include <QCoroTimer>
#include <QPointer>
#include <QWidget>

using namespace tavora::app;
using namespace tavora::auth;
using namespace tavora::bookmarks;
using namespace tavora::di;
using namespace tavora::profile;
using namespace tavora::routing;
using namespace tavora::storage;
using namespace tavora::widgets;

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// For views that may still be fetching pictures. The shot is taken once settle() returns, even if
// it gave up on slow pictures.
QCoro::Task<> settleAndShoot(AccountTour tour, QString name)
{
    QCoro::Task<> settling = settle(tour.root, tour.options);
    co_await settling;
    tour.shot(name);
}

// (Coroutines: arguments by value, as the callers pass temporaries.)
// A short wait for a change that only needs drawing (a mode, a tab, a sheet sliding up).
QCoro::Task<> shootSoon(AccountTour tour, QString name)
{
    co_await QCoro::sleepFor(700ms);
    tour.shot(name);
}

// Keeps the last visible match in findChildren() order, or null when none is visible. Callers ask
// right after nextRoute() without waiting, so the page must already be in the tree and visible
// when that call returns.
template <typename Page> QPointer<Page> topPage(const AccountTour& tour)
{
    QPointer<Page> found;
    for (Page* page : tour.root->findChildren<Page*>()) {
        if (page->isVisible())
            found = page;
    }
    return found;
}

QCoro::Task<> visitSignIn(AccountTour tour)
{
    nextRoute(u"/register"_s);
    QPointer<RegisterPage> page = topPage<RegisterPage>(tour);
    if (!page) {
        tour.missing(u"sign-in"_s, "the sign-in page did not open");
        co_return;
    }
    QCoro::Task<> step1 = settleAndShoot(tour, u"sign-in"_s);
    co_await step1;
    if (page) {
        // Registration is another mode of the same page, so no route is opened and the short wait
        // of shootSoon() is used.
        page->setSignInMode(false);
        QCoro::Task<> step2 = shootSoon(tour, u"registration"_s);
        co_await step2;
    }
    // Leaves the first route before opening the next, so that each backRoute() here pairs with one
    // nextRoute().
    backRoute();
    nextRoute(u"/forgot-password"_s);
    QCoro::Task<> step3 = settleAndShoot(tour, u"recovery"_s);
    co_await step3;
    backRoute();
    co_await QCoro::sleepFor(300ms);
}

QCoro::Task<> visitProfile(AccountTour tour)
{
    nextRoute(u"/profie"_s);
    QPointer<ProfilePage> page = topPage<ProfilePage>(tour);
    if (!page) {
        tour.missing(u"profile"_s, "the profile page did not open");
        co_return;
    }
    // The pointer is tested before `loading` is read, so a destroyed page ends the wait instead of
    // being dereferenced. The result is not used: after about 30 s the tour goes on and pictures
    // whatever is shown.
    QCoro::Task<bool> loading = waitUntil([page] { return !page || !page->loading; }, 30s);
    co_await loading;
    QCoro::Task<> step4 = settleAndShoot(tour, u"profile-details"_s);
    co_await step4;

    // Searched for inside the profile page without a select() first, so this relies on the details
    // page being there once the profile has loaded.
    QPointer<EditInfoPage> details = page ? page->findChild<EditInfoPage*>() : nullptr;
    if (details) {
        // The chooser is opened only after this wait, so that the sheet has its avatars to show
        // unless loading takes longer than 30 s.
        QCoro::Task<bool> avatars = waitUntil([details] { return !details || !details->loadingAvatars; }, 30s);
        co_await avatars;
        if (details)
            details->openAvatarChooser();
        QCoro::Task<> step5 = settleAndShoot(tour, u"profile-avatar-sheet"_s);
        co_await step5;
        // Closes every sheet in the window, then pauses, so that none covers the sub-pages
        // pictured next.
        for (BottomSheet* sheet : tour.root->findChildren<BottomSheet*>())
            sheet->dismiss();
        co_await QCoro::sleepFor(500ms);
    } else {
        tour.missing(u"profile-avatar-sheet"_s, "the details page was not found");
    }

    if (page) {
        page->select(ProfilePageEnum::transactions);
        QCoro::Task<> step6 = settleAndShoot(tour, u"profile-transactions"_s);
        co_await step6;
    }
    // Looked up before select() is called, so the requests page has to exist as a child even while
    // another sub-page is showing. Without it, both request tabs and the form are passed over.
    QPointer<MovieRequestPage> requests = page ? page->findChild<MovieRequestPage*>() : nullptr;
    if (page && requests) {
        page->select(ProfilePageEnum::movieRequest);
        QCoro::Task<> step7 = settleAndShoot(tour, u"profile-requests"_s);
        co_await step7;
        if (requests)
            requests->selectTab(true);
        QCoro::Task<> step8 = settleAndShoot(tour, u"profile-requested-titles"_s);
        co_await step8;
        if (requests) {
            // The previous picture left the other tab selected, so the tab is switched back before
            // the form opens. leaveForm() closes the form again after its picture, before the
            // support page is selected.
            requests->selectTab(false);
            requests->showForm();
        }
        QCoro::Task<> step9 = shootSoon(tour, u"profile-request-form"_s);
        co_await step9;
        if (requests)
            requests->leaveForm();
    }
    if (page) {
        page->select(ProfilePageEnum::support);
        QCoro::Task<> step10 = settleAndShoot(tour, u"profile-support"_s);
        co_await step10;
    }
    backRoute();
    co_await QCoro::sleepFor(300ms);
}

QCoro::Task<> visitPlans(AccountTour tour)
{
    nextRoute(u"/buy-plan"_s);
    QPointer<BuyPlanPage> page = topPage<BuyPlanPage>(tour);
    if (!page) {
        tour.missing(u"plans"_s, "the plans page did not open");
        co_return;
    }
    QCoro::Task<bool> loading = waitUntil([page] { return !page || !page->loading; }, 30s);
    co_await loading;
    QCoro::Task<> step11 = settleAndShoot(tour, u"plans"_s);
    co_await step11;
    // The plan with a discount of its own, with a code applied on top.
    int discounted = -1;
    // Runs through the whole list, so the last discounted plan wins: with price_off values of 10,
    // none, 20 and 0 the index ends at 2. A plan without a value counts as 0, and -1 remains when
    // nothing matches.
    for (int i = 0; page && i < page->plans.size(); ++i) {
        if (page->plans.at(i).price_off.value_or(0) != 0)
            discounted = i;
    }
    if (page && discounted >= 0) {
        page->selectPlan(discounted);
        // The plan is selected and the code entered before applyDiscount() starts; awaiting it
        // keeps the picture from being taken while the code is still being applied.
        page->codeController->setText(u"TAVORA20"_s);
        QCoro::Task<> applying = page->applyDiscount();
        co_await applying;
        QCoro::Task<> step12 = settleAndShoot(tour, u"plan-selected"_s);
        co_await step12;
        if (page)
            page->onTapBack(); // back to the list
    } else {
        tour.missing(u"plan-selected"_s, "no discounted plan was offered");
    }
    backRoute();
    co_await QCoro::sleepFor(300ms);
}

QCoro::Task<> visitBookmarks(AccountTour tour)
{
    nextRoute(u"/bookmark"_s);
    QPointer<BookmarkPage> page = topPage<BookmarkPage>(tour);
    if (!page) {
        tour.missing(u"bookmarks"_s, "the bookmarks page did not open");
        co_return;
    }
    // Not loading is not enough by itself: the page's `page` counter must also have risen above 0.
    // A page that is idle with the counter at 0 therefore keeps the wait going, for up to 30 s.
    QCoro::Task<bool> loading = waitUntil([page] { return !page || (!page->loading && page->page > 0); }, 30s);
    co_await loading;
    QCoro::Task<> step13 = settleAndShoot(tour, u"bookmarks"_s);
    co_await step13;
    backRoute();
    co_await QCoro::sleepFor(300ms);
}

} // namespace

QCoro::Task<> visitAccountPages(AccountTour tour)
{
    QCoro::Task<> signInPages = visitSignIn(tour);
    co_await signInPages;

    // Read before login(), while the earlier token is still the stored one; it is kept in this
    // coroutine until the visits are over.
    QCoro::Task<QString> reading = AppData::getAccessToken();
    const QString previousToken = co_await reading;
    QCoro::Task<bool> signingIn = locator().get<AuthRepository>().login(u"demo"_s, u"demo1234"_s);
    // A failed login is reported once for the whole group, and the three visits that need an
    // account are skipped.
    if (!co_await signingIn) {
        tour.missing(u"account pages"_s, "the demo viewer could not sign in");
        co_return;
    }
    QCoro::Task<> profile = visitProfile(tour);
    co_await profile;
    QCoro::Task<> plans = visitPlans(tour);
    co_await plans;
    QCoro::Task<> bookmarks = visitBookmarks(tour);
    co_await bookmarks;

    // Comes after the last visit, because the pages above have to run with the demo viewer's
    // token.
    QCoro::Task<> restoring = AppData::saveAccessToken(previousToken);
    co_await restoring;
}
