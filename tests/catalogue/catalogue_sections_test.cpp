// Section assembly of the feed pages, the poster cards' texts, the carousel's pieces and the
// lazily painted rows. (Where the section views lead: title_rules/section_routes_test.)

#include "features/home/data/data_source/main_api_provider.h"
#include "features/home/data/model/post_details_model.h"
#include "features/home/presentation/page/feed_page.h"
#include "features/home/presentation/widgets/lazy_section_list.h"
#include "features/home/presentation/widgets/moive_widget.h"
#include "features/home/presentation/widgets/movie_style_widget.h"
#include "features/home/presentation/widgets/section_assembly.h"
#include "features/home/presentation/widgets/slider_widget.h"
#include "features/home/repositories/main_repository.h"
#include "features/profile/data/data_source/remote/profile_api_provider.h"
#include "features/profile/repositories/profile_repository.h"
#include "support/feed_sections.h"
#include "widgets/button.h"
#include "widgets/movie_style_widget_pictures.h"

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using namespace tavora::home;
using namespace tavora::profile;

using namespace Qt::StringLiterals;
using Kind = SectionViewKind;
using testsupport::post;
using testsupport::section;

namespace {

// Keeps the order of the views but drops their contents, so a data row can state its expectation
// as a plain list of kinds.
QList<Kind> kinds(const QList<SectionView>& views)
{
    QList<Kind> out;
    for (const SectionView& v : views)
        out << v.kind;
    return out;
}

// What a feed page fetches from besides its feed; these feeds hold no daily pick, so the
// service is never asked.
FeedSources unusedSources()
{
    // The function-local statics are built on the first call and live until the program ends, so
    // they outlast each page made from them. Each provider is declared before the repository that
    // is given it, and destruction runs in reverse, so no repository outlives its provider.
    static MainApiProvider mainApi;
    static MainRepository main(mainApi);
    static ProfileApiProvider profileApi;
    static ProfileRepository profile(profileApi);
    return {main, profile};
}

// A feed page whose feed is given by the test.
class FakeFeedPage : public FeedPage {
public:
    FakeFeedPage()
        : FeedPage(unusedSources())
    {
    }

    // Must be set before getData() is called: calling an empty std::function throws, and the page
    // would take that for a failed fetch.
    std::function<QList<IndexModel>()> answer;
    int fetches = 0;

protected:
    // Since this is a coroutine, an exception from answer() is kept in the task and thrown again
    // where the task is awaited, not at the call. This is how a test makes a fetch fail.
    QCoro::Task<QList<IndexModel>> fetchSections() override
    {
        ++fetches;
        QList<IndexModel> result = answer(); // may throw, as a malformed answer does
        co_return result;
    }
};

} // namespace

class CatalogueSectionsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void assembly_data()
    {
        QTest::addColumn<QList<IndexModel>>("sections");
        QTest::addColumn<QList<Kind>>("expected");
        const Kind closing = Kind::closingSpace;
        // Five sections give six views. The first always gives two, the carousel and a row;
        // "category" gives a row, "stars" the artists and the introduction box the daily pick.
        // "unknown" gives nothing, and the closing space comes last.
        QTest::newRow("five sections") << QList<IndexModel>{section(u"special"_s), section(u"category"_s),
                                                            section(u"stars"_s), section(u"unknown"_s),
                                                            section(u"movie_introduction_box"_s)}
                                       << QList<Kind>{Kind::slider,  Kind::moive,     Kind::moive,
                                                      Kind::artists, Kind::dailyPost, closing};
        // The type of the first section is not looked at: "stars" would give the artists further
        // down, but here it becomes the carousel and a row.
        QTest::newRow("first is stars") << QList<IndexModel>{section(u"stars"_s)}
                                        << QList<Kind>{Kind::slider, Kind::moive, closing};
        // Types are matched with their letter case, so "Category" counts as unknown and adds no
        // view.
        QTest::newRow("letter case") << QList<IndexModel>{section(u"special"_s), section(u"Category"_s)}
                                     << QList<Kind>{Kind::slider, Kind::moive, closing};
        QTest::newRow("no type") << QList<IndexModel>{section(u"special"_s), section(std::nullopt)}
                                 << QList<Kind>{Kind::slider, Kind::moive, closing};
        // Sections of the same type are neither merged nor dropped; each gives its own view.
        QTest::newRow("two youtube rows")
            << QList<IndexModel>{section(u"special"_s), section(u"youtube"_s), section(u"youtube"_s)}
            << QList<Kind>{Kind::slider, Kind::moive, Kind::youtube, Kind::youtube, closing};
        // Nine sections give eleven views: two for the first, whose type "x" is unknown, one for
        // each of the other eight and the closing space. Several types share a kind: "special" and
        // "mazmon_post" both give a row, and "director" gives the artists as "stars" does.
        QTest::newRow("every type") << QList<IndexModel>{section(u"x"_s),
                                                         section(u"special"_s),
                                                         section(u"mazmon_post"_s),
                                                         section(u"bloger"_s),
                                                         section(u"mazmon"_s),
                                                         section(u"trales"_s),
                                                         section(u"all_category"_s),
                                                         section(u"collection"_s),
                                                         section(u"director"_s)}
                                    << QList<Kind>{Kind::slider,     Kind::moive,   Kind::moive,  Kind::moive,
                                                   Kind::blogger,    Kind::mazmon,  Kind::trales, Kind::category,
                                                   Kind::collection, Kind::artists, closing};
        // With no first section there is no carousel and no row, only the closing space.
        QTest::newRow("empty feed") << QList<IndexModel>{} << QList<Kind>{closing};
    }

    void assembly()
    {
        QFETCH(QList<IndexModel>, sections);
        QFETCH(QList<Kind>, expected);
        const QList<SectionView> views = fillingUiWidget(sections);
        QCOMPARE(kinds(views), expected);
        // The empty feed has a single view, so at(1) would be out of range for it.
        if (!sections.isEmpty()) {
            // The carousel takes the first section's posts, the row the section itself.
            QCOMPARE(views.at(0).posts, sections.first().posts);
            QCOMPARE(views.at(1).section, sections.first());
        }
    }

    void cardTexts()
    {
        // A season without an episode shows a dash in the episode's place. All three card styles
        // fall back to this line while the post has no update text.
        Post series = post(1);
        series.post_type = u"series"_s;
        series.season = 2;
        QCOMPARE(seasonLine(series), u"فصل 2 قسمت -"_s);
        for (auto style : {PosterCardStyle::vertical, PosterCardStyle::horizontal, PosterCardStyle::series})
            QCOMPARE(posterSecondLine(style, series), u"فصل 2 قسمت -"_s);
        series.episode = 5;
        QCOMPARE(seasonLine(series), u"فصل 2 قسمت 5"_s);

        series.update_text_app = u"   "_s; // blank: the season line instead
        QCOMPARE(posterSecondLine(PosterCardStyle::series, series), u"فصل 2 قسمت 5"_s);
        // The update text takes the place of the season line and is shown without its outer
        // blanks.
        series.update_text_app = u" قسمت جدید "_s;
        QCOMPARE(posterSecondLine(PosterCardStyle::series, series), u"قسمت جدید"_s);

        // Without a season there is no line at all, not one with a dash: the dash stands only for
        // a missing episode.
        Post noSeason = post(2);
        noSeason.post_type = u"series"_s;
        QCOMPARE(posterSecondLine(PosterCardStyle::vertical, noSeason), QString());

        // A film's description is not shown on a horizontal card; the same post shows it once its
        // type is "trales_box". The type decides, not whether there is content.
        Post film = post(3);
        film.post_type = u"movies"_s;
        film.content = u"توضیح"_s;
        QCOMPARE(posterSecondLine(PosterCardStyle::horizontal, film), QString());
        film.post_type = u"trales_box"_s;
        QCOMPARE(posterSecondLine(PosterCardStyle::horizontal, film), u"توضیح"_s);
    }

    void carouselPieces()
    {
        Post p = post(1);
        // The names are split at the comma and trimmed, so the second chip does not start with a
        // blank.
        p.genres_name = u"درام, اکشن"_s;
        QCOMPARE(SliderWidget::genreChips(p), (QStringList{u"درام"_s, u"اکشن"_s}));
        p.genres_name.reset();
        QVERIFY(SliderWidget::genreChips(p).isEmpty());
        p.imdb_rate = u"7.5"_s;
        QCOMPARE(SliderWidget::imdbBadge(p), u"7.5  IMDB"_s);
        p.imdb_rate.reset();
        QCOMPARE(SliderWidget::imdbBadge(p), QString());

        // Preview button only with a preview address; the carousel loops both ways.
        Post withDemo = post(2);
        withDemo.movie_demo = u"https://cdn.example/d.mp4"_s;
        // The slides have the indexes 0 to 2, and only slide 1 has a preview address. The preview
        // button is therefore hidden at the start and visible after the steps below.
        SliderWidget slider({p, withDemo, post(3)});
        slider.resize(800, 400);
        slider.show();
        // isVisible() is true only when the parents are shown too, so the button checks mean
        // something only once the window is up.
        QVERIFY(QTest::qWaitForWindowExposed(&slider));
        QVERIFY(slider.autoAdvancing());
        QVERIFY(!slider.previewButton()->isVisible());
        QSignalSpy changed(&slider, &SliderWidget::indexChanged);
        // From index 0 a step back wraps to 2, the next step forward wraps to 0, and one more
        // reaches 1. Each step is waited for before the next, and since wait() sees only new
        // signals, the change must be announced after step() has returned.
        slider.step(-1);
        QVERIFY(changed.wait(3000));
        QCOMPARE(slider.currentIndex(), 2);
        slider.step(+1);
        QVERIFY(changed.wait(3000));
        slider.step(+1);
        QVERIFY(changed.wait(3000));
        QCOMPARE(slider.currentIndex(), 1);
        QVERIFY(slider.previewButton()->isVisible());

        SliderWidget empty({});
        empty.show();
        QVERIFY(!empty.autoAdvancing());
        QVERIFY(!empty.moreButton()->isVisible());
    }

    void coloredRow()
    {
        // A coloured row with this title shows the microphone and leaves the title label empty.
        // The colour text "#1A2B3C" becomes the window colour of the band's palette.
        IndexModel dubbed = section(u"special"_s);
        dubbed.type_slider = u"colored"_s;
        dubbed.title = u"دوبله فارسی"_s;
        dubbed.color = u"#1A2B3C"_s;
        MoiveWidget band(dubbed);
        QVERIFY(band.showsMicrophone());
        QVERIFY(band.titleLabel()->text().isEmpty());
        QVERIFY(band.seeAllButton());
        QCOMPARE(band.palette().color(QPalette::Window), QColor(0x1A, 0x2B, 0x3C));

        dubbed.title = u"پیشنهاد"_s;
        // Only the title has changed since the band above, so it is the title that brings the
        // microphone, not the coloured style.
        QVERIFY(!MoiveWidget(dubbed).showsMicrophone());
        dubbed.type_slider = u"horizontal"_s;
        // styleOf() reads the style from type_slider and rowRatio() gives its proportion, about
        // 4.86 for "horizontal" and 3.95 for "serial". QCOMPARE allows a tiny rounding difference
        // between doubles.
        QCOMPARE(MoiveWidget::rowRatio(MoiveWidget::styleOf(dubbed)), 34.0 / 7.0);
        dubbed.type_slider = u"serial"_s;
        QCOMPARE(MoiveWidget::rowRatio(MoiveWidget::styleOf(dubbed)), 75.0 / 19.0);
    }

    void rowRequestsOnlyVisiblePictures()
    {
        MoiveWidget row(section(u"category"_s, 5000));
        row.resize(1000, 400);
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        // Waits for the first request before checking the upper limit; otherwise a row that had
        // asked for nothing yet would pass as well. The limit of 20 is loose, but far below the
        // 5000 given to the section.
        QTRY_VERIFY(row.row()->pictures()->requested() > 0);
        QVERIFY2(row.row()->pictures()->requested() < 20,
                 qPrintable(QString::number(row.row()->pictures()->requested())));
    }

    void feedPageShowsSectionsLazily()
    {
        FakeFeedPage page;
        QList<IndexModel> feed{section(u"special"_s)};
        for (int i = 0; i < 40; ++i)
            feed << section(u"category"_s);
        // The lambda holds its own copy of the feed, so it can be called again with the same
        // result.
        page.answer = [feed] { return feed; };
        page.resize(1000, 700);
        page.show();
        QSignalSpy loaded(&page, &FeedPage::loaded);
        page.getData();
        // Compares the count instead of using the spy's wait(), because the fake fetch never
        // suspends and loaded may already have been emitted when getData() returns.
        QTRY_COMPARE(loaded.count(), 1);
        QVERIFY(!page.loading);
        // There are 41 sections: the first gives two views, the other 40 one each, and the closing
        // space makes 43. The count covers views not built yet, so the last index is 42.
        QCOMPARE(page.list()->viewCount(), 43);
        QTRY_VERIFY(page.list()->builtView(0));
        QVERIFY(page.list()->builtView(42) == nullptr); // far below: not built yet
    }

    void feedPageFailureOffersRetry()
    {
        FakeFeedPage page;
        // The return type has to be written out: a lambda that only throws is deduced as void and
        // would not fit the type of answer.
        page.answer = []() -> QList<IndexModel> { throw std::runtime_error("malformed answer"); };
        page.show();
        QSignalSpy loaded(&page, &FeedPage::loaded);
        page.getData();
        // loaded is emitted after a failed fetch too, so it means that the fetch has ended, not
        // that it succeeded. Whether it failed is told by showsError().
        QTRY_COMPARE(loaded.count(), 1);
        QVERIFY(!page.loading);
        QVERIFY(page.showsError());
        page.answer = [] { return QList<IndexModel>{}; };
        page.getData(); // what the retry button does
        // The spy keeps counting from the first fetch, so the second end brings it to 2. The error
        // must be gone by then, even though the new feed is empty.
        QTRY_COMPARE(loaded.count(), 2);
        QVERIFY(!page.showsError());
        QCOMPARE(page.list()->viewCount(), 1); // only the closing space
    }
};

QTEST_MAIN(CatalogueSectionsTest)
#include "catalogue_sections_test.moc"
