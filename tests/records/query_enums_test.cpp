// The posts query and the taxonomy paging, byte for byte, and the enumerations' text forms.

#include "core/downloads/download_state_enum.h"
#include "core/enums/dubble_enum.h"
#include "core/enums/order_enum.h"
#include "core/enums/post_details_tab_enum.h"
#include "core/enums/profile_page_enum.h"
#include "core/enums/search_enum.h"
#include "core/enums/subtitle_font_enum.h"
#include "core/params/filter_params.h"
#include "core/params/query_encoding.h"

#include <QtTest>

using namespace tavora::app;
using namespace tavora::downloads;

// Needed at global scope and before first use, because the params column and its QFETCH carry
// FilterParams through Qt's meta-type system.
Q_DECLARE_METATYPE(FilterParams)

class QueryEnumsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test pairs slots by name: a slot ending in _data fills a table, then the slot without the
    // suffix runs once per row. Renaming only one of a pair breaks that link.
    void postsQuery_data();
    void postsQuery();
    void taxonomyPaging_data();
    void taxonomyPaging();
    void queryValueKeepsOnlyUnreservedCharacters();
    void textForms_data();
    void textForms();
    void labels_data();
    void labels();
    void enumQueryValues();
};

// The rows compare whole paths, so a changed order, a lost part or a different escape fails.
// Fields a row leaves untouched must add nothing to the path.
void QueryEnumsTest::postsQuery_data()
{
    // Each row must stream its values in the order of these columns and with these types.
    QTest::addColumn<FilterParams>("params");
    QTest::addColumn<QString>("path");

    // The shortest path: only page is set, yet per_page=30 appears, so the page size comes from
    // getAllPostPath and not from the caller.
    FilterParams first;
    first.page = 1;
    QTest::newRow("first page only") << first << "/get-posts?page=1&per_page=30";

    // List values get one indexed key each: 12 and 40 become genres[0]=12 and genres[1]=40, with
    // the brackets left unescaped. The upper year is written before the lower one, although
    // minyear is assigned first here.
    FilterParams example;
    example.page = 2;
    example.genres = {QStringLiteral("12"), QStringLiteral("40")};
    example.dubble = {QStringLiteral("dub")};
    example.minyear = 1990;
    example.maxyear = 2020;
    example.order = QStringLiteral("imdb");
    QTest::newRow("genres, dubbing, years, order")
        << example
        << "/get-posts?page=2&per_page=30&genres[0]=12&genres[1]=40&dubble[0]=dub&maxyear=2020&minyear=1990&order=imdb";

    // Assignment order has no influence on the path. The theme is set before is_special here but
    // is written after it, and recent_view comes last.
    FilterParams every;
    every.page = 3;
    every.search = QStringLiteral("a");
    every.articles = {QStringLiteral("192267")};
    every.countries = {QStringLiteral("5"), QStringLiteral("6")};
    every.genres = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    every.dubble = {QStringLiteral("sub")};
    every.minyear = 1950;
    every.maxyear = 2026;
    every.order = QStringLiteral("new");
    every.post_type = QStringLiteral("series");
    every.theme = QStringLiteral("77");
    every.collection = QStringLiteral("88");
    every.is_special = true;
    every.recent_view = true;
    QTest::newRow("every part, in the service's order")
        << every
        << "/get-posts?page=3&per_page=30&search=a&articles[0]=192267&countries[0]=5&countries[1]=6"
           "&genres[0]=1&genres[1]=2&genres[2]=3&dubble[0]=sub&maxyear=2026&minyear=1950&order=new"
           "&post_type=series&is_special=true&theme=77&collection=88&recent_view=true";

    // The two flags treat false differently: is_special=false is written out, while a false
    // recent_view leaves no trace. Handling both alike would break this row or the first one.
    FilterParams notSpecial;
    notSpecial.page = 1;
    notSpecial.is_special = false;
    notSpecial.recent_view = false;
    QTest::newRow("false flags") << notSpecial << "/get-posts?page=1&per_page=30&is_special=false";

    FilterParams history;
    history.page = 1;
    history.post_type = QStringLiteral("movies");
    history.recent_view = true;
    QTest::newRow("history of films") << history << "/get-posts?page=1&per_page=30&post_type=movies&recent_view=true";

    // Text is escaped byte by byte from its UTF-8 form: the first letter, U+0645, is the bytes D9
    // 85 and so becomes %D9%85. The space becomes %20, not a plus sign.
    FilterParams persian;
    persian.page = 1;
    persian.search = QStringLiteral("مرد عنکبوتی");
    QTest::newRow("Persian search with a space")
        << persian
        << "/get-posts?page=1&per_page=30&search=%D9%85%D8%B1%D8%AF%20%D8%B9%D9%86%DA%A9%D8%A8%D9%88%D8%AA%DB%8C";

    // Unescaped, the article value 1&page=9 would end at the ampersand and add a second page
    // parameter, and the # in the search would cut off the rest as a fragment. Plain strings and
    // list entries are both covered.
    FilterParams typed;
    typed.page = 1;
    typed.search = QStringLiteral("a&b#c=d+e");
    typed.theme = QStringLiteral("5&x=1#y");
    typed.articles = {QStringLiteral("1&page=9")};
    QTest::newRow("typed separators stay inside their values")
        << typed
        << "/get-posts?page=1&per_page=30&search=a%26b%23c%3Dd%2Be&articles[0]=1%26page%3D9&theme=5%26x%3D1%23y";

    // Assigning even a null QString counts as setting the search, so the key is sent with nothing
    // after the equals sign. In the first row the field is never assigned and the key is absent.
    FilterParams emptySearch;
    emptySearch.page = 4;
    emptySearch.search = QString();
    QTest::newRow("empty search is still sent") << emptySearch << "/get-posts?page=4&per_page=30&search=";
}

void QueryEnumsTest::postsQuery()
{
    // QFETCH finds a column by the variable's name, so the name and type must match an addColumn
    // call above.
    QFETCH(FilterParams, params);
    QFETCH(QString, path);
    QCOMPARE(getAllPostPath(params), path);
}

void QueryEnumsTest::taxonomyPaging_data()
{
    QTest::addColumn<QString>("taxonomy");
    QTest::addColumn<int>("perPage"); // 0: not given
    QTest::addColumn<int>("page");    // 0: not given
    QTest::addColumn<QString>("path");
    // A size without a page asks for page 1, so 1000 entries are requested in one go.
    QTest::newRow("filter panel genres") << "genres" << 1000 << 0 << "/get-all-categories/genres?page=1&per_page=1000";
    QTest::newRow("filter panel countries")
        << "countries" << 1000 << 0 << "/get-all-categories/countries?page=1&per_page=1000";
    // This taxonomy already carries a query, so the paging is joined with an ampersand instead of
    // a second question mark. With a page but no size, per_page is 15.
    QTest::newRow("categories page 3") << "articles?is_main=1" << 0 << 3
                                       << "/get-all-categories/articles?is_main=1&page=3&per_page=15";
    QTest::newRow("categories page 2") << "articles?is_main=1" << 0 << 2
                                       << "/get-all-categories/articles?is_main=1&page=2&per_page=15";
    QTest::newRow("page without a query") << "genres" << 0 << 2 << "/get-all-categories/genres?page=2&per_page=15";
    // When both are given the size is dropped: 1000 goes in, and the path still says per_page=15.
    QTest::newRow("page wins over size") << "genres" << 1000 << 2 << "/get-all-categories/genres?page=2&per_page=15";
}

void QueryEnumsTest::taxonomyPaging()
{
    QFETCH(QString, taxonomy);
    QFETCH(int, perPage);
    QFETCH(int, page);
    QFETCH(QString, path);
    // Turns the table's 0 into an absent argument, so 3 becomes an optional holding 3 and 0
    // becomes nullopt. A row therefore can't pass a real zero.
    const auto given = [](int n) { return n ? std::optional<qint64>(n) : std::nullopt; };
    QCOMPARE(getAllTaxonomyPath(taxonomy, given(perPage), given(page)), path);
}

void QueryEnumsTest::queryValueKeepsOnlyUnreservedCharacters()
{
    // Letters, digits and these four marks pass through unchanged.
    QCOMPARE(queryValue(QStringLiteral("Az09-._~")), QStringLiteral("Az09-._~"));
    // The percent sign is itself escaped, to %25, so a value that is already encoded would be
    // encoded twice. Pass raw text only.
    QCOMPARE(queryValue(QStringLiteral("/?&#=+ %")), QStringLiteral("%2F%3F%26%23%3D%2B%20%25"));
    QCOMPARE(queryValue(QStringLiteral("دوبله & زیرنویس")),
             QStringLiteral("%D8%AF%D9%88%D8%A8%D9%84%D9%87%20%26%20%D8%B2%DB%8C%D8%B1%D9%86%D9%88%DB%8C%D8%B3"));
}

// The conversions run while the table is built, so each row holds a finished string and one
// comparison serves several enumerations.
void QueryEnumsTest::textForms_data()
{
    QTest::addColumn<QString>("got");
    QTest::addColumn<QString>("expected");
    QTest::newRow("dubble all") << toString(DubbleEnum::all) << "DubbleEnum.all";
    QTest::newRow("dubble subTitle") << toString(DubbleEnum::subTitle) << "DubbleEnum.subTitle";
    QTest::newRow("tab alsoWatch") << toString(PostDetailsTabEnum::alsoWatch) << "PostDetailsTabEnum.alsoWatch";
    QTest::newRow("tab learns") << toString(PostDetailsTabEnum::learns) << "PostDetailsTabEnum.learns";
    // The enumerator needs its underscore because new is a C++ keyword, but the text form leaves
    // it out.
    QTest::newRow("order new") << toString(OrderEnum::new_) << "OrderEnum.new";
    QTest::newRow("order yearold") << toString(OrderEnum::yearold) << "OrderEnum.yearold";
    QTest::newRow("search recentView") << toString(SearchEnum::recentView) << "SearchEnum.recentView";
    QTest::newRow("profile myInfom") << toString(ProfilePageEnum::myInfom) << "ProfilePageEnum.myInfom";
    QTest::newRow("profile changePassword")
        << toString(ProfilePageEnum::changePassword) << "ProfilePageEnum.changePassword";
    QTest::newRow("font iranSans") << toString(SubtitleFontEnum::iranSans) << "SubtitleFontEnum.iranSans";
    QTest::newRow("download inQueue") << toString(DownloadStateEnum::inQueue) << "DownloadStateEnum.inQueue";
    QTest::newRow("download downloading")
        << toString(DownloadStateEnum::downloading) << "DownloadStateEnum.downloading";
    // Unlike toString, orderValue gives the bare word without the type prefix. It is the form seen
    // after order= in the posts query.
    QTest::newRow("order sent as new") << orderValue(OrderEnum::new_) << "new";
    QTest::newRow("order sent as yearnew") << orderValue(OrderEnum::yearnew) << "yearnew";
    QTest::newRow("font family dana") << fontFamily(SubtitleFontEnum::dana) << "dana";
    QTest::newRow("font family vazir") << fontFamily(SubtitleFontEnum::vazir) << "vazir";
}

void QueryEnumsTest::textForms()
{
    QFETCH(QString, got);
    QFETCH(QString, expected);
    QCOMPARE(got, expected);
}

void QueryEnumsTest::labels_data()
{
    QTest::addColumn<QString>("got");
    QTest::addColumn<QString>("expected");
    // Typed as optional so that the kind can be passed just like the nullopt used for an unknown
    // one.
    const std::optional<QString> film = QStringLiteral("movies");
    const std::optional<QString> series = QStringLiteral("series");
    QTest::newRow("details of a film") << label(PostDetailsTabEnum::details, film) << QStringLiteral("جزئیات فیلم");
    QTest::newRow("details of a series") << label(PostDetailsTabEnum::details, series)
                                         << QStringLiteral("جزئیات سریال");
    // Without a kind the label falls back to the series wording, the same text as in the row
    // before.
    QTest::newRow("details of an unknown kind")
        << label(PostDetailsTabEnum::details, std::nullopt) << QStringLiteral("جزئیات سریال");
    QTest::newRow("comments tab") << label(PostDetailsTabEnum::comments, film) << QStringLiteral("نظرات شما");
    QTest::newRow("dubbed") << label(DubbleEnum::dubble) << QStringLiteral("دوبله فارسی");
    QTest::newRow("order by year, old first") << label(OrderEnum::yearold) << QStringLiteral("به ترتیب سال (نرولی)");
    QTest::newRow("order imdb") << label(OrderEnum::imdb) << QStringLiteral("IMDB");
    QTest::newRow("history tab") << label(SearchEnum::recentView) << QStringLiteral("تاریخچه");
    QTest::newRow("download manager entry")
        << label(ProfilePageEnum::downloadManager) << QStringLiteral("دانلود منیجر");
    QTest::newRow("sign-out entry") << label(ProfilePageEnum::exit) << QStringLiteral("خروج از حساب");
    QTest::newRow("font vazir") << label(SubtitleFontEnum::vazir) << QStringLiteral("وزیر متن");
}

// The expected texts are compared exactly, so any rewording of a label has to be made in its row
// as well.
void QueryEnumsTest::labels()
{
    QFETCH(QString, got);
    QFETCH(QString, expected);
    QCOMPARE(got, expected);
}

void QueryEnumsTest::enumQueryValues()
{
    // No restriction is expressed as an empty list, not as a value of its own. The other two give
    // the dub and sub seen as dubble[0] in the posts queries.
    QCOMPARE(dubbleQueryValues(DubbleEnum::all), QStringList{});
    QCOMPARE(dubbleQueryValues(DubbleEnum::dubble), QStringList{QStringLiteral("dub")});
    QCOMPARE(dubbleQueryValues(DubbleEnum::subTitle), QStringList{QStringLiteral("sub")});
    // Pins the enumerator's number, so inserting or reordering values ahead of it fails here.
    QCOMPARE(int(DubbleEnum::subTitle), 2);
}

// Runs the slots under a QCoreApplication, so no display is needed. The moc output is included
// after it because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(QueryEnumsTest)
#include "query_enums_test.moc"
