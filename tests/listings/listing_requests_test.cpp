// The filtered listing page against the stand-in service: the query each kind of section asks
// for, the debounced search, apply and clear, the dubbing choice and the year slider, as the
// service received them.
#include "config/di/locator.h"
#include "features/home/presentation/page/see_all_page.h"
#include "features/home/presentation/widgets/filter_panel/choice_button.h"
#include "features/home/presentation/widgets/filter_panel/filter_panel.h"
#include "features/home/presentation/widgets/filter_panel/fold_group.h"
#include "features/home/presentation/widgets/filter_panel/year_range_slider.h"
#include "features/home/repositories/main_repository.h"
#include "listing_fixture.h"
#include "widgets/app_bar.h"
#include "widgets/button.h"
#include "widgets/input_widget/input_widget.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using namespace tavora::di;
using namespace tavora::home;
using namespace tavora::net;

using namespace listingtest;
using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

// Queries are compared as whole strings, so the tests fix the order of the parameters as well as
// their values.
const QString firstPage = u"page=1&per_page=30"_s;

// Malformed JSON throws from the parser, so a typing error in a test's section ends that test
// instead of giving an empty section.
IndexModel sectionOf(const char* json)
{
    return IndexModel::fromJson(Json::parse(json));
}

// Builds the page's route argument: the section first, then the tapped element if there is one. An
// invalid QVariant is left out, so the list then has one entry and not an empty second one.
QVariant arguments(const IndexModel& section, const QVariant& element1 = {})
{
    QVariantList list{QVariant::fromValue(section)};
    if (element1.isValid())
        list << element1;
    return list;
}

// The element a category tile passes: a whole term, where theme and collection tiles pass a bare
// id. term(44) ends up in the query as articles[0]=44.
QVariant term(qint64 id)
{
    Terms t;
    t.term_id = id;
    t.name = u"اکشن"_s;
    return QVariant::fromValue(t);
}

// A plain category section (no query of its own), for the panel checks.
QVariant plainSection()
{
    return arguments(sectionOf(R"({"title":"جدیدترین ها","type":"category"})"));
}

} // namespace

// Each test opens a real page over the real repository, acts on its widgets and compares the
// queries the service recorded. The service is shared by all tests, so its record has to be
// cleared before the requests that count.
class ListingRequestsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<DevService> m_service;

    // A page opened on `args`, shown, with its first page received.
    std::unique_ptr<SeeAllPage> open(const QVariant& args)
    {
        // The repository comes from the registry, which startService() fills; no page can be
        // opened before that.
        auto page = std::make_unique<SeeAllPage>(FilteredListing::fromRepository(locator().get<MainRepository>()));
        page->resize(1400, 900);
        page->show();
        // The spy must exist before the route argument is set, because that starts the first fetch
        // and its signal could otherwise be missed.
        QSignalSpy loaded(page.get(), &FilteredListing::pageLoaded);
        page->setRouteArgument(args);
        // Only a warning is given and the page is still returned; the caller's own comparisons
        // then decide the test.
        if (!loaded.wait(10000))
            qWarning("the first page did not arrive");
        return page;
    }

    void unfold(SeeAllPage& page, int group)
    {
        FoldGroup* g = page.filterPanel()->group(group);
        // The arrow toggles, so it is clicked only on a closed group; a second unfold() of the
        // same group leaves it open.
        if (!g->isOpen())
            g->arrowButton()->click();
        // Waits out the fade with 100 ms to spare, so that the controls inside are in place before
        // the mouse is used on them.
        QTest::qWait(FoldGroup::fadeMs + 100);
    }

    // Presses the apply button and returns the one post query it sent.
    QString applyAndRead(SeeAllPage& page)
    {
        // Drops the requests made while the page opened, which leaves only those of the button.
        m_service->clearRequests();
        QSignalSpy loaded(&page, &FilteredListing::pageLoaded);
        page.filterPanel()->applyButton()->click();
        loaded.wait(10000);
        const QStringList sent = postQueries(*m_service);
        // With no request or several, a text such as "<2 requests>" is returned. It equals no real
        // query, so the caller's comparison fails and shows the count.
        return sent.size() == 1 ? sent.first() : u"<%1 requests>"_s.arg(sent.size());
    }

private Q_SLOTS:
    void initTestCase() { m_service = startService(); }
    // Runs before each test and each data row, so that querySetUp finds only the request of its
    // own page.
    void init() { m_service->clearRequests(); }

    // Each row gives a section and an element, then what must follow: the rest of the query, the
    // number of columns and whether the filter panel shows.
    void querySetUp_data()
    {
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<QVariant>("element1");
        QTest::addColumn<QString>("query"); // after page=1&per_page=30
        QTest::addColumn<int>("columns");
        QTest::addColumn<bool>("panel");

        // An invalid variant, which arguments() leaves out of the list.
        const QVariant none;
        QTest::newRow("category by order")
            << QByteArray(R"({"type":"category","taxonomy":"order","taxonomy_id":"imdb"})") << none << u"&order=imdb"_s
            << 6 << true;
        QTest::newRow("no type counts as category")
            << QByteArray(R"({"taxonomy":"articles","taxonomy_id":"15"})") << none << u"&articles[0]=15"_s << 6 << true;
        // The parameter is still sent when the id is missing, with an empty value.
        QTest::newRow("category articles without id")
            << QByteArray(R"({"type":"category","taxonomy":"articles"})") << none << u"&articles[0]="_s << 6 << true;
        // A category with a taxonomy other than order or articles adds nothing to the query, even
        // though it has an id.
        QTest::newRow("category of another taxonomy")
            << QByteArray(R"({"type":"category","taxonomy":"genres","taxonomy_id":"3"})") << none << QString() << 6
            << true;
        QTest::newRow("category tile") << QByteArray(R"({"type":"all_category"})") << term(44) << u"&articles[0]=44"_s
                                       << 6 << true;
        QTest::newRow("category tile without term")
            << QByteArray(R"({"type":"all_category"})") << none << u"&articles[0]="_s << 6 << true;
        QTest::newRow("special") << QByteArray(R"({"type":"special"})") << none << u"&is_special=true"_s << 6 << true;
        QTest::newRow("theme tile") << QByteArray(R"({"type":"mazmon"})") << QVariant(qint64(7)) << u"&theme=7"_s << 6
                                    << true;
        // The id arrives here as text and in the row above as a number; both must give the same
        // form of query.
        QTest::newRow("theme row") << QByteArray(R"({"type":"mazmon","taxonomy_id":"12"})") << QVariant(u"12"_s)
                                   << u"&theme=12"_s << 6 << true;
        // The post type is read from the section's posts and not from its own type: "trales"
        // becomes trales_box.
        QTest::newRow("trailers") << QByteArray(R"({"type":"trales","posts":[{"id":1,"post_type":"trales_box"}]})")
                                  << none << u"&post_type=trales_box"_s << 3 << false;
        QTest::newRow("trailers without posts")
            << QByteArray(R"({"type":"trales"})") << none << u"&post_type="_s << 3 << false;
        QTest::newRow("collection tile") << QByteArray(R"({"type":"collection"})") << QVariant(qint64(31))
                                         << u"&collection=31"_s << 6 << false;
        // When the posts share one type, the listing is narrowed to it; the "mixed kinds" row
        // shows that two types add nothing.
        QTest::newRow("all series")
            << QByteArray(R"({"type":"category","posts":[{"post_type":"series"},{"post_type":"series"}]})") << none
            << u"&post_type=series"_s << 6 << true;
        // The post type comes before the section's own parameter.
        QTest::newRow("all films") << QByteArray(R"({"type":"special","posts":[{"post_type":"movies"}]})") << none
                                   << u"&post_type=movies&is_special=true"_s << 6 << true;
        QTest::newRow("mixed kinds")
            << QByteArray(R"({"type":"category","posts":[{"post_type":"series"},{"post_type":"movies"}]})") << none
            << QString() << 6 << true;
    }

    void querySetUp()
    {
        QFETCH(QByteArray, section);
        QFETCH(QVariant, element1);
        QFETCH(QString, query);
        QFETCH(int, columns);
        QFETCH(bool, panel);
        auto page = open(arguments(IndexModel::fromJson(Json::parse(section.toStdString())), element1));
        // Comparing with a list of one also proves that opening the page sent no second request.
        QCOMPARE(postQueries(*m_service), QStringList{firstPage + query});
        QCOMPARE(page->pagedGrid()->shape().columns, columns);
        QCOMPARE(page->showsPanel(), panel);
        // isVisible() is true only if the parents are shown too, which is why open() shows the
        // page.
        QCOMPARE(page->filterPanel()->isVisible(), panel);
        QVERIFY(!page->loading);
    }

    void trailersOpenThePlayer()
    {
        auto page = open(
            arguments(sectionOf(R"({"type":"trales","title":"تریلرها","posts":[{"post_type":"trales_box"}]})")));
        QCOMPARE(page->cardStyle(), PosterCardStyle::trales);
        QCOMPARE(page->pagedGrid()->shape().cellRatio, 1.5);
        QCOMPARE(page->bar()->title(), u"تریلرها"_s);
        // The wait only gives the pictures time to load for a saved screenshot; an ordinary run
        // does not pause here.
        QTest::qWait(qEnvironmentVariableIsSet("TAVORA_SCREENSHOT_DIR") ? 1500 : 0); // pictures
        saveScreenshot(*page, u"trailers_page"_s);
        // The loaded items are replaced by one known post, so the route does not depend on the
        // service's data. The parser turns each "\/" into a plain slash, as the address expected
        // below shows.
        page->items = {
            Post::fromJson(Json::parse(R"({"id":9,"title":"T","link_traler":"https:\/\/media.example\/t.mp4"})"))};
        const std::optional<RouteCall> call = page->itemRoute(0);
        QVERIFY(call);
        QCOMPARE(call->path, u"/post-player"_s);
        // The trailer's address is the third entry of the player's argument list.
        QCOMPARE(call->argument.toList().value(2).toString(), u"https://media.example/t.mp4"_s);
    }

    // Three letters typed within a second of each other make one request with all three.
    void searchWaitsForASecondOfQuiet()
    {
        auto page = open(plainSection());
        m_service->clearRequests();
        QLineEdit* field = page->searchBox->field();
        field->setFocus();
        QTest::keyClicks(field, u"ab"_s);
        QTest::qWait(400);
        QTest::keyClicks(field, u"c"_s);
        // Now 1200 ms have passed since the first keys but only 800 ms since the last, so a delay
        // that did not restart with each key would already have sent a request.
        QTest::qWait(800);
        QVERIFY(postQueries(*m_service).isEmpty()); // less than a second since the last key
        QVERIFY(waitForPostRequests(*m_service, 1));
        // Waits longer than the delay once more, to show that no second request follows the first.
        QTest::qWait(1200);
        QCOMPARE(postQueries(*m_service), QStringList{firstPage + u"&search=abc"_s});
    }

    void applyWithoutChoices()
    {
        auto page = open(plainSection());
        // Apply sends the search even when it is empty, and the full range of years; a search
        // alone sends no years.
        QCOMPARE(applyAndRead(*page), firstPage + u"&search=&maxyear=2026&minyear=1950"_s);
    }

    void dubbingChoice_data()
    {
        QTest::addColumn<int>("choice"); // index in the row: همه, دوبله فارسی, زیرنویس فارسی
        QTest::addColumn<QString>("part");
        QTest::newRow("subtitled") << 2 << u"&dubble[0]=sub"_s;
        QTest::newRow("dubbed") << 1 << u"&dubble[0]=dub"_s;
        // The choice "all" sends no dubble parameter at all, not an empty one.
        QTest::newRow("all") << 0 << QString();
    }

    void dubbingChoice()
    {
        QFETCH(int, choice);
        QFETCH(QString, part);
        auto page = open(plainSection());
        unfold(*page, 2);
        // Another choice first, so that "همه" is a change too.
        page->filterPanel()->dubbleButtons().at(choice == 0 ? 1 : 0)->click();
        // For row 0 the clicks are 1 then 0, for row 1 they are 0 then 1, and for row 2 they are 0
        // then 2.
        page->filterPanel()->dubbleButtons().at(choice)->click();
        QCOMPARE(applyAndRead(*page), firstPage + u"&search="_s + part + u"&maxyear=2026&minyear=1950"_s);
        // The three buttons exclude each other: the one clicked last is checked and the first
        // click has left no trace.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(page->filterPanel()->dubbleButtons().at(i)->isChecked(), i == choice);
    }

    // The slider moves in steps of 1.52 years; the years are sent cut to whole years.
    void yearSlider()
    {
        auto page = open(plainSection());
        unfold(*page, 3);
        YearRangeSlider* slider = page->filterPanel()->yearSlider();
        QVERIFY(slider->isVisible());
        // One step from the lower end: 1950 + 1.52 = 1951.52. The click lands nearest the lower
        // handle, so that is the one that moves.
        QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->stepX(1), slider->trackY()));
        QCOMPARE(page->years.first, 1951.52);
        // Step 49 is 1950 + 49 * 1.52 = 2024.48. The click is two pixels beside the step and must
        // still snap to it.
        QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->stepX(49) + 2, slider->trackY()));
        QCOMPARE(page->years.second, 2024.48);
        // The second click must move the upper handle only.
        QCOMPARE(page->years.first, 1951.52);
        // The fractions are dropped, not rounded: 2024.48 is sent as 2024 and 1951.52 as 1951.
        QCOMPARE(applyAndRead(*page), firstPage + u"&search=&maxyear=2024&minyear=1951"_s);
    }

    // Clearing drops the choices and keeps the search text, in the box and in the query.
    void clearKeepsTheSearch()
    {
        auto page = open(plainSection());
        // The genres arrive in an answer of their own, so they are awaited; two are needed because
        // the test picks index 1.
        QTRY_VERIFY_WITH_TIMEOUT(page->filterPanel()->genreButtons().size() >= 2, 10000);
        // Buttons and items match one to one, so the same index means the same genre in both lists
        // below.
        QCOMPARE(page->filterPanel()->genreButtons().size(), page->genreItems.size());
        page->searchBox->setText(u"ab"_s);
        unfold(*page, 0);
        page->filterPanel()->genreButtons().at(1)->click();
        QVERIFY(page->genreItems.at(1).isSelected);
        // click() works on a button in a folded group too, so the order group need not be opened
        // first.
        page->filterPanel()->orderButtons().at(3)->click();
        const QString genre = QString::number(*page->genreItems.at(1).term_id);
        QCOMPARE(applyAndRead(*page),
                 firstPage + u"&search=ab&genres[0]="_s + genre + u"&maxyear=2026&minyear=1950&order=imdb"_s);

        m_service->clearRequests();
        QSignalSpy loaded(page.get(), &FilteredListing::pageLoaded);
        QTest::mouseClick(page->filterPanel()->clearLink(), Qt::LeftButton);
        QVERIFY(loaded.wait(10000));
        // The years are gone from the query as well, so clearing asks the same as a plain search
        // would.
        QCOMPARE(postQueries(*m_service), QStringList{firstPage + u"&search=ab"_s});
        QCOMPARE(page->searchBox->text(), u"ab"_s);
        QVERIFY(!page->genreItems.at(1).isSelected);
        QVERIFY(!page->filterPanel()->genreButtons().at(1)->isChecked());
        QVERIFY(!page->orderChoice);
        QVERIFY(!page->filterPanel()->orderButtons().at(3)->isChecked());
        // Dubbing has no unchecked state: clearing goes back to the first choice, "all".
        QVERIFY(page->filterPanel()->dubbleButtons().at(0)->isChecked());
        // Opened only for the picture below; the checks are already done.
        unfold(*page, 3);
        unfold(*page, 4);
        QTest::qWait(qEnvironmentVariableIsSet("TAVORA_SCREENSHOT_DIR") ? 1500 : 0); // pictures
        saveScreenshot(*page, u"see_all_page"_s);
    }

    void cleanupTestCase()
    {
        // The order matters: the client goes first, then the objects waiting for deleteLater() are
        // really deleted, and the service they may still be connected to goes last.
        locator().unregister<HttpClient>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_service.reset();
    }
};

QTEST_MAIN(ListingRequestsTest)
#include "listing_requests_test.moc"
