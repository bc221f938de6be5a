// Walks the accessibility tree of the pages of the screenshot tour in the real window (home,
// the pages behind each kind of home section, title, links, listings, the side menu's pages,
// sign-in and registration, recovery, plans, the update notice, the profile's tabs with the
// avatar sheet and the request form, the player), as a screen reader
// would, against the stand-in service: no control that can take the focus or be pressed is
// left without a name, and every name is Persian (holds Persian letters).
#include "features/authentication/presentation/page/register_page.h"
#include "features/home/data/player/post_player_arguments.h"
#include "features/home/data/rules/section_routes.h"
#include "features/home/presentation/page/feed_page.h"
#include "features/home/presentation/page/post_details_page/post_details_page.h"
#include "features/home/presentation/page/post_details_page/post_player_page.h"
#include "features/home/presentation/widgets/moive_widget.h"
#include "features/home/presentation/widgets/open_route.h"
#include "features/home/presentation/widgets/post_details_widget/post_link_widget.h"
#include "features/profile/presentation/page/edit_info_page.h"
#include "features/profile/presentation/page/movie_request_page.h"
#include "features/profile/presentation/page/profile_page.h"
#include "signed_in_app.h"
#include "widgets/bottom_sheet.h"
#include "widgets/loading_indicator.h"
#include "widgets/side_menu_widget.h"

#include <QAccessible>
#include <QApplication>

#include <algorithm>

using namespace tavora::app;
using namespace tavora::auth;
using namespace tavora::home;
using namespace tavora::profile;
using namespace tavora::routing;
using namespace tavora::shell;
using namespace tavora::widgets;

namespace {

// Persian is written in the Arabic script, so the script is what is tested. isLetter() keeps
// digits and punctuation from counting: "۷۲۰" alone is not a Persian name, "کیفیت ۷۲۰" is.
bool hasPersianLetter(const QString& text)
{
    for (const QChar c : text) {
        if (c.script() == QChar::Script_Arabic && c.isLetter())
            return true;
    }
    return false;
}

// Roles that count as controls even when the node neither takes the focus nor offers a press
// action. A role left out here is still checked by walk() if its state or its actions make it
// reachable.
bool pressable(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::Link:
    case QAccessible::PageTab:
    case QAccessible::MenuItem:
    case QAccessible::ListItem:
    case QAccessible::Cell:
    case QAccessible::Slider:
    case QAccessible::SpinBox:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
        return true;
    default:
        return false;
    }
}

QString describe(QAccessibleInterface* node)
{
    // Null for nodes that have no QObject of their own, such as the items of a view; they are
    // reported as "item" with no owners.
    QObject* object = node->object();
    // The classes it sits in, nearest first, to find it in the code.
    QStringList owners;
    // Stops after four parents, which keeps a failure message readable when many controls are
    // listed.
    for (QObject* owner = object ? object->parent() : nullptr; owner && owners.size() < 4; owner = owner->parent())
        owners << QString::fromLatin1(owner->metaObject()->className());
    // The five texts go into one arg() call, so a "%1" inside a control's name is not taken for a
    // placeholder.
    return QStringLiteral("%1 \"%2\" role %3 name \"%4\" in %5")
        .arg(object ? QString::fromLatin1(object->metaObject()->className()) : QStringLiteral("item"),
             object ? object->objectName() : QString(), QString::number(int(node->role())),
             node->text(QAccessible::Name), owners.join(QStringLiteral(" < ")));
}

// Every shown control below `node` that a viewer can reach or press and that has no Persian
// name. `seen` counts the controls checked.
void walk(QAccessibleInterface* node, QStringList& offenders, int& seen, int depth = 0)
{
    // child() may return null for a child that has no interface, and the depth limit ends the
    // recursion in a tree that is too deep or leads back to itself.
    if (!node || depth > 60)
        return;
    const QAccessible::State state = node->state();
    // Leaves out the whole subtree: what sits below an invisible node is not visited.
    if (state.invisible)
        return;
    // Any one of three signs is enough: it can take the focus, its role is a control's, or it
    // offers the press action. A clickable custom widget with a plain role is caught by the last.
    const bool reachable = state.focusable || pressable(node->role()) ||
                           (node->actionInterface() &&
                            node->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    // A disabled control is not checked itself, but its children below still are.
    if (reachable && !state.disabled) {
        ++seen;
        // An item of a poster row or grid, or a cell of a table, reads what the service
        // sent (a person's name may be in Latin letters, an amount or an order number in
        // digits); every control has a Persian name.
        const QString name = node->text(QAccessible::Name);
        // A ListItem or Cell without a QObject is drawn by a view from its data. One that has an
        // object is a widget and falls under the stricter rule.
        const bool item = (node->role() == QAccessible::ListItem || node->role() == QAccessible::Cell) &&
                          !node->object();
        // For an item any name that is not blank will do: "1250" passes in a table cell but is an
        // offender on a button.
        if (item ? name.trimmed().isEmpty() : !hasPersianLetter(name))
            offenders << describe(node);
    }
    // The children are visited whatever the result for this node, so one walk collects all
    // offenders and not just the first.
    const int count = node->childCount();
    for (int i = 0; i < count; ++i)
        walk(node->child(i), offenders, seen, depth + 1);
}

// Waits until no loading indicator shows in the window (a page has its content), then for
// late pictures and redraws.
void settle(QWidget* window)
{
    // The wait ends early once no spinner is visible. Its result is not used: after 10 seconds the
    // caller goes on with what the window shows.
    QTest::qWaitFor(
        [&] {
            // Searched afresh on each poll, since indicators can be created and deleted while a
            // page loads.
            for (LoadingIndicator* spinner : window->findChildren<LoadingIndicator*>()) {
                if (spinner->isVisible())
                    return false;
            }
            return true;
        },
        10000);
    QTest::qWait(300);
}

} // namespace

// The tests build on each other and rely on QtTest running slots in the order of their
// declaration: homePage() fills `filmsSection` and `sections`, and titleAndLinksPages() fills
// `details` for the player. Run alone, a test that needs one of these stops at its first QVERIFY,
// and sectionPages() finds no sections to open.
class AccessibilityTreeTest : public QObject {
    Q_OBJECT
private:
    testsupport::SignedInApp fixture;
    std::optional<IndexModel> filmsSection;
    QList<IndexModel> sections;
    std::optional<PostDetailsModel> details;

    MyApp& app() { return *fixture.app; }

    // Settles the window, walks its tree from the root and fails with the full list of offenders.
    // A failed QVERIFY2 marks the test as failed but returns only from this helper; the calling
    // test goes on to its next page.
    void checkWindow(QWidget* window, const QString& where, int atLeast = 3)
    {
        settle(window);
        QStringList offenders;
        int seen = 0;
        walk(QAccessible::queryAccessibleInterface(window), offenders, seen);
        // An empty tree has no offenders, so without a minimum a page that failed to show would
        // pass. `atLeast` is set per page, from 1 up to 10 for the home page.
        QVERIFY2(seen >= atLeast, qPrintable(where + QStringLiteral(": only %1 controls").arg(seen)));
        QVERIFY2(offenders.isEmpty(),
                 qPrintable(where + QStringLiteral(":\n  ") + offenders.join(QStringLiteral("\n  "))));
    }

    // Goes to a route and gives the router up to 5 seconds to report it as current. The outcome is
    // not returned, so a caller that depends on the page checks the path or the page's type
    // itself.
    void open(const QString& path, const QVariant& argument = {})
    {
        nextRoute(path, argument);
        QTest::qWaitFor([&] { return app().router().currentPath() == path; }, 5000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(fixture.prepare());
        QVERIFY(fixture.openAtHome());
    }

    void cleanupTestCase() { fixture.finish(); }

    void homePage()
    {
        auto* feed = qobject_cast<FeedPage*>(app().router().currentPage());
        QVERIFY(feed);
        // The section widgets appear only once the feed has loaded, so each poll searches for them
        // again. The loop does not stop at a match: with several film sections, the last one found
        // is kept.
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                     for (MoiveWidget* w : feed->findChildren<MoiveWidget*>()) {
                                         if (!w->section().posts.isEmpty() &&
                                             w->section().posts.first().post_type == QStringLiteral("movies"))
                                             filmsSection = w->section();
                                     }
                                     return filmsSection.has_value();
                                 }()),
                                 20000);
        // Copied after the wait above, when the feed has its content; sectionPages() works from
        // this copy after the feed page has been left.
        sections = feed->sections;
        checkWindow(&app(), QStringLiteral("home"), 10);
    }

    // The pages behind the home sections, as the screenshot tour visits them: each kind of
    // section's "مشاهده همه" page and the page of its first item.
    void sectionPages()
    {
        using K = SectionViewKind;
        // Pairs the type text the service sends with the kind of view that shows it. "stars" and
        // "director" share the artists view, so nine types map to eight kinds.
        const struct {
            const char* type;
            K kind;
        } views[] = {{"special", K::moive}, {"all_category", K::category}, {"mazmon", K::mazmon},
                     {"trales", K::trales}, {"collection", K::collection}, {"youtube", K::youtube},
                     {"stars", K::artists}, {"director", K::artists},      {"bloger", K::blogger}};
        int pages = 0;
        for (const auto& view : views) {
            // Takes the first section of the type. A type the feed does not hold is skipped, which
            // the count at the end keeps within limits.
            const auto section = std::find_if(sections.cbegin(), sections.cend(),
                                              [&](const IndexModel& s) { return s.type == QLatin1String(view.type); });
            if (section == sections.cend())
                continue;
            for (const std::optional<RouteCall>& call :
                 {seeAllRoute(view.kind, *section), itemRoute(view.kind, *section, 0)}) {
                // A kind of section may have no "see all" page or no item page, in which case
                // there is no route to open.
                if (!call)
                    continue;
                openRoute(*call);
                QTRY_COMPARE_WITH_TIMEOUT(app().router().currentPath(), call->path, 5000);
                checkWindow(&app(), QStringLiteral("%1 section: %2").arg(QLatin1String(view.type), call->path), 1);
                // The next route is opened only once home is current again; otherwise the path
                // comparison of the next round could meet a navigation still under way.
                backRoute();
                QTRY_COMPARE_WITH_TIMEOUT(app().router().currentPath(), QStringLiteral("/home"), 5000);
                ++pages;
            }
        }
        // Nine types with two routes each allow 18 pages. The skips above are silent, so this
        // minimum is what fails the test when the feed or the routes yield too little.
        QVERIFY2(pages >= 10, qPrintable(QStringLiteral("only %1 section pages").arg(pages)));
    }

    void accountPages_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("sign-in") << QStringLiteral("/register");
        QTest::newRow("password recovery") << QStringLiteral("/forgot-password");
        QTest::newRow("plans") << QStringLiteral("/buy-plan");
        QTest::newRow("update notice") << QStringLiteral("/update");
    }

    void accountPages()
    {
        QFETCH(QString, path);
        open(path);
        QCOMPARE(app().router().currentPath(), path);
        checkWindow(&app(), QString::fromLatin1(QTest::currentDataTag()), 1);
        // The cast gives null for any other page, so the second check runs only where a
        // RegisterPage is showing: the same page, switched from signing in to registering.
        if (auto* signIn = qobject_cast<RegisterPage*>(app().router().currentPage())) {
            signIn->setSignInMode(false);
            checkWindow(&app(), QStringLiteral("registration"), 1);
        }
        backRoute();
    }

    void profileTabs()
    {
        open(QStringLiteral("/profie"));
        auto* profile = qobject_cast<ProfilePage*>(app().router().currentPage());
        QVERIFY(profile);
        for (const ProfilePageEnum tab : {ProfilePageEnum::myInfom, ProfilePageEnum::transactions,
                                          ProfilePageEnum::movieRequest, ProfilePageEnum::support}) {
            profile->select(tab);
            checkWindow(&app(), QStringLiteral("profile: ") + toString(tab));
        }
        // The avatar sheet over the details, and the form of a new title request.
        profile->select(ProfilePageEnum::myInfom);
        auto* details = profile->findChild<EditInfoPage*>();
        QVERIFY(details);
        // The sheet is opened only after the avatars have loaded, so that the walk meets it with
        // its content.
        QTRY_VERIFY_WITH_TIMEOUT(!details->loadingAvatars, 10000);
        details->openAvatarChooser();
        checkWindow(&app(), QStringLiteral("avatar sheet"));
        // Closes the sheet before the next tab is chosen, so that its controls are not counted
        // again there.
        for (BottomSheet* sheet : app().findChildren<BottomSheet*>())
            sheet->dismiss();
        profile->select(ProfilePageEnum::movieRequest);
        auto* requests = profile->findChild<MovieRequestPage*>();
        QVERIFY(requests);
        requests->showForm();
        checkWindow(&app(), QStringLiteral("title request form"));
        // Leaves the form before the page, so the route is left from the tab's ordinary state.
        requests->leaveForm();
        backRoute();
    }

    void titleAndLinksPages()
    {
        QVERIFY(filmsSection);
        // homePage() kept only sections whose list of posts is not empty, so first() is allowed
        // here.
        open(QStringLiteral("/movie-details"), QVariant(*filmsSection->posts.first().id));
        auto* page = qobject_cast<PostDetailsPage*>(app().router().currentPage());
        QVERIFY(page);
        // Both conditions are needed: the details must be there and the page must have finished
        // loading before they are copied.
        QTRY_VERIFY_WITH_TIMEOUT(page->details && !page->loading, 15000);
        // A copy, because the player test reads it after this page has been left.
        details = *page->details;
        checkWindow(&app(), QStringLiteral("title page"));

        open(QStringLiteral("/post-link"), QVariant::fromValue(*details));
        checkWindow(&app(), QStringLiteral("links page"));

        // The broken-link report is a dialog window of its own.
        QWidget* dialog = PostLinkWidget::showReportDialog(*details->id);
        // A separate top-level window is not below the main window in the tree, so it is waited
        // for and walked on its own.
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        checkWindow(dialog, QStringLiteral("report dialog"), 2);
        dialog->close();
        // Two steps back, one for the links page and one for the title page below it.
        backRoute();
        backRoute();
    }

    void listingPage()
    {
        QVERIFY(filmsSection);
        // The route takes a list; here it holds just the section whose items are to be listed.
        open(QStringLiteral("/see-all"), QVariantList{QVariant::fromValue(*filmsSection)});
        checkWindow(&app(), QStringLiteral("listing"));
        backRoute();
    }

    void sideMenuPages_data()
    {
        // The column holds the enum member as an int, and the test casts it back.
        QTest::addColumn<int>("member");
        QTest::newRow("search") << int(PageNameEnum::search);
        QTest::newRow("categories") << int(PageNameEnum::category);
        QTest::newRow("films") << int(PageNameEnum::movies);
        QTest::newRow("series") << int(PageNameEnum::series);
        QTest::newRow("bookmarks") << int(PageNameEnum::bookmarks);
        QTest::newRow("profile") << int(PageNameEnum::profile);
        QTest::newRow("downloads") << int(PageNameEnum::downloadManager);
    }

    void sideMenuPages()
    {
        QFETCH(int, member);
        // There is no way back at the end of a row, so each row starts on the page the previous
        // one opened. Arrival is seen as a change of path, which means two rows in a row must not
        // lead to the same page: the second would time out.
        const QString before = app().router().currentPath();
        app().sideMenu()->tap(PageNameEnum(member));
        QTRY_VERIFY_WITH_TIMEOUT(app().router().currentPath() != before, 5000);
        checkWindow(&app(), QString::fromLatin1(QTest::currentDataTag()));
    }

    void playerAndItsPanels()
    {
        QVERIFY(details);
        const QString clip = fixture.service->mediaUrl(QStringLiteral("/film-360.mkv")).toString();
        // One quality is enough for the quality panel to have an entry, and it points to the same
        // clip that is played.
        PostPlayerArguments args{
            .qualities = {{QStringLiteral("360"), clip}}, .record = *details, .address = clip, .dubbed = false};
        open(QStringLiteral("/post-player"), args.toRouteArgument());
        auto* player = qobject_cast<PostPlayerPage*>(app().router().currentPage());
        QVERIFY(player);
        // The panels are opened only once the player has an audio choice; until then the optional
        // is empty.
        QTRY_VERIFY_WITH_TIMEOUT(player->audioChoice().has_value(), 20000);
        checkWindow(&app(), QStringLiteral("player"));
        player->toggleSettingsPanel();
        // Gives the panel time to open. settle() cannot see this, as it watches loading indicators
        // and then waits a fixed 300 ms.
        QTest::qWait(400);
        checkWindow(&app(), QStringLiteral("player settings panel"));
        // The second toggle closes the settings panel, so the quality panel is checked without it.
        player->toggleSettingsPanel();
        player->toggleQualityPanel();
        QTest::qWait(400);
        checkWindow(&app(), QStringLiteral("player quality panel"));
        backRoute();
    }
};

// Widgets need a full QApplication, which this macro creates, unlike its guiless counterpart.
QTEST_MAIN(AccessibilityTreeTest)
#include "accessibility_tree_e2e_test.moc"
