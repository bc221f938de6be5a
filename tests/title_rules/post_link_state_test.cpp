// The links page's rules without the page: which level is open, which version tabs show, the
// rows of a film and of an episode, what the player receives, the seen marks and how the
// page's route argument becomes the record it works on.

#include "features/home/data/player/post_player_arguments.h"
#include "features/home/data/rules/post_link_state.h"

#include <QTest>
#include <QVariantList>
#include <QVariantMap>

using namespace tavora::home;
using namespace tavora::json;

namespace {

using Json = jsonio::Json;

// Fixtures are written with single quotes to stay readable inside C++ strings.
Json parse(QByteArray text)
{
    // Every apostrophe becomes a double quote, so a fixture cannot hold an apostrophe inside a
    // text. The argument is taken by value, which lets replace work on a copy.
    return Json::parse(text.replace('\'', '"').toStdString());
}

// A null pointer leaves "link_download" out of the record altogether. That is a different case
// from an empty array or an object with two empty lists, and filmTabs checks all three.
PostDetailsModel film(const char* links)
{
    Json j = {{"id", 7}, {"post_type", "movies"}, {"title", "Film"}};
    if (links)
        j["link_download"] = parse(links);
    return PostDetailsModel::fromJson(j);
}

// S1: E1 dubbed only, E2 both versions (its dubbed ladder sent out of order, with an empty and
// a null address), E3 subtitled only, E4 nothing playable. S2 arrives seen and has no episodes.
PostDetailsModel series()
{
    // Tests address this record by position: season 0 has episodes 0 to 3 with ids 1001 to 1004,
    // and season 1 has an empty list. Adding or moving an entry shifts the expected ids, row
    // positions and out-of-range cases below.
    return PostDetailsModel::fromJson(
        parse("{'id': 9, 'post_type': 'series', 'title': 'Show', 'link_download': ["
              "  {'nameseason': 'S1', 'id': 101, 'list': ["
              "    {'id': 1001, 'title': 'E1', 'dub': {'720': 'http://m/e1-720', '4k': 'http://m/e1-4k'}},"
              "    {'id': 1002, 'title': 'E2',"
              "     'dub': {'360': 'http://m/e2-360', '720': '', '480': null, '1080': 'http://m/e2-1080',"
              "             '4k': 'http://m/e2-4k', '1080FullHd': 'http://m/e2-fhd'},"
              "     'sub': {'480': 'http://m/e2-480-sub'}},"
              "    {'id': 1003, 'title': 'E3', 'sub': {'720': 'http://m/e3-720'}},"
              "    {'id': 1004, 'title': 'E4', 'dub': {'720': ''}, 'see': false}]},"
              "  {'nameseason': 'S2', 'id': 102, 'see': true, 'list': []}]}"));
}

PostLinkState stateOf(const PostDetailsModel& record)
{
    PostLinkState state;
    state.record = std::make_shared<PostDetailsModel>(record);
    return state;
}

// "label|link|qualityLabel", with "-" for an absent quality label: readable when a row differs.
QStringList describe(const QList<LinkRow>& rows)
{
    QStringList out;
    for (const LinkRow& row : rows)
        out << row.label + u'|' + row.link + u'|' + row.qualityLabel.value_or(QStringLiteral("-"));
    return out;
}

// The gaps are deliberate: the third dubbed entry has no title and the second subtitled one has no
// link. The row tests and the play argument tests count on these positions.
const char* kFilmLinks = "{'dub': [{'title': 'دوبله فارسی 720', 'link': 'http://m/d720'},"
                         "         {'title': 'دوبله فارسی کیفیت 1080', 'link': 'http://m/d1080'},"
                         "         {'link': 'http://m/untitled'}],"
                         " 'sub': [{'title': 'زیرنویس چسبیده 480', 'link': 'http://m/s480'},"
                         "         {'title': 'بدون لینک 360'}]}";

} // namespace

// Each test builds fresh states from the fixtures, so opened levels, the chosen version and seen
// marks do not carry over from one data row to the next. The rules are driven in the order a
// viewer would cause them: open a level or apply the film tabs, choose a version, then read rows
// or ask for the play argument.
class PostLinkStateTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void filmOrSeries_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<bool>("isFilm");
        QTest::newRow("movies") << QByteArray("{'post_type': 'movies'}") << true;
        QTest::newRow("series") << QByteArray("{'post_type': 'series'}") << false;
        QTest::newRow("no type") << QByteArray("{'id': 1}") << false;
        // The type has to match "movies" exactly; a near miss is handled like a series, just as a
        // missing type is.
        QTest::newRow("other spelling") << QByteArray("{'post_type': 'movie'}") << false;
    }

    void filmOrSeries()
    {
        QFETCH(QByteArray, record);
        QFETCH(bool, isFilm);
        QCOMPARE(stateOf(PostDetailsModel::fromJson(parse(record))).isFilm(), isFilm);
    }

    // The tabs a film opens with, from which of its versions have links.
    void filmTabs_data()
    {
        QTest::addColumn<QByteArray>("links"); // empty: no "link_download" at all
        QTest::addColumn<bool>("dubTab");
        QTest::addColumn<bool>("subTab");
        QTest::addColumn<bool>("dubbedSelected");
        QTest::newRow("both") << QByteArray(kFilmLinks) << true << true << true;
        QTest::newRow("only subtitled") << QByteArray("{'sub': [{'title': '720', 'link': 'http://m/a'}]}") << false
                                        << true << false;
        QTest::newRow("only dubbed") << QByteArray("{'dub': [{'title': '720', 'link': 'http://m/a'}], 'sub': []}")
                                     << true << false << true;
        // With two empty lists both tabs go away, yet the choice still ends on dubbed, so
        // dubbedSelected alone does not prove that a dubbed version exists.
        QTest::newRow("neither") << QByteArray("{'dub': [], 'sub': []}") << false << false << true;
        // An empty array is not read as two empty lists: both tabs are shown here, while the row
        // above hides both.
        QTest::newRow("an array means none") << QByteArray("[]") << true << true << true;
        QTest::newRow("no links") << QByteArray() << true << true << true;
    }

    void filmTabs()
    {
        QFETCH(QByteArray, links);
        QFETCH(bool, dubTab);
        QFETCH(bool, subTab);
        QFETCH(bool, dubbedSelected);
        // The empty byte array of the "no links" row is turned into a null pointer, because film()
        // would otherwise try to parse an empty text.
        PostLinkState state = stateOf(film(links.isEmpty() ? nullptr : links.constData()));
        state.applyFilmTabs();
        QCOMPARE(state.showDubbedTab, dubTab);
        QCOMPARE(state.showSubtitledTab, subTab);
        QCOMPARE(state.dubbedSelected, dubbedSelected);
    }

    void filmTabsLeaveASeriesAlone()
    {
        PostLinkState state = stateOf(series());
        // The choice is moved to subtitled first so that a write by applyFilmTabs would show: for
        // a series it must still be false afterwards.
        state.dubbedSelected = false;
        state.applyFilmTabs();
        QVERIFY(state.showDubbedTab);
        QVERIFY(state.showSubtitledTab);
        QVERIFY(!state.dubbedSelected);
    }

    // An episode's tabs come from its own versions; a version it lacks cannot stay chosen,
    // while an episode with both keeps the viewer's last choice.
    void episodeTabs_data()
    {
        QTest::addColumn<int>("episode");
        QTest::addColumn<bool>("dubbedBefore");
        QTest::addColumn<bool>("dubTab");
        QTest::addColumn<bool>("subTab");
        QTest::addColumn<bool>("dubbedSelected");
        QTest::newRow("dubbed only, subtitled chosen before") << 0 << false << true << false << true;
        QTest::newRow("both, subtitled chosen before") << 1 << false << true << true << false;
        QTest::newRow("both, dubbed chosen before") << 1 << true << true << true << true;
        QTest::newRow("subtitled only, dubbed chosen before") << 2 << true << false << true << false;
        // E4 has a dubbed entry, but its address is empty, so neither tab is shown. The choice
        // then falls back to dubbed although subtitled was chosen before.
        QTest::newRow("empty addresses only") << 3 << false << false << false << true;
    }

    void episodeTabs()
    {
        QFETCH(int, episode);
        QFETCH(bool, dubbedBefore);
        QFETCH(bool, dubTab);
        QFETCH(bool, subTab);
        QFETCH(bool, dubbedSelected);
        PostLinkState state = stateOf(series());
        state.openSeasonAt(0);
        // The earlier choice has to be in place before openEpisodeAt, since opening the episode is
        // the step that keeps or corrects it. For E1, false becomes true; for E2, which has both
        // versions, false stays.
        state.dubbedSelected = dubbedBefore;
        state.openEpisodeAt(episode);
        QVERIFY(state.openEpisode());
        // This sum works because the fixture numbers its episodes in list order: position 2 is E3
        // with id 1003.
        QCOMPARE(state.openEpisode()->id, 1001 + episode);
        QCOMPARE(state.showDubbedTab, dubTab);
        QCOMPARE(state.showSubtitledTab, subTab);
        QCOMPARE(state.dubbedSelected, dubbedSelected);
    }

    // goBack answers true when it closed a level and false when none was left to close. The
    // episode goes first, then the season, and the false answer is the sign to leave the page.
    void backClosesOneLevelAtATime()
    {
        PostLinkState state = stateOf(series());
        state.openSeasonAt(0);
        state.openEpisodeAt(1);
        QCOMPARE(state.openEpisode()->title, QStringLiteral("E2"));

        QVERIFY(state.goBack());
        QVERIFY(!state.episodeOpen);
        QVERIFY(!state.openEpisode());
        QVERIFY(state.seasonOpen);
        // Closing the episode must leave the season as it was, so the viewer lands on the episode
        // list of S1 and not on the list of seasons.
        QCOMPARE(state.openSeason()->nameseason, QStringLiteral("S1"));

        QVERIFY(state.goBack());
        QVERIFY(!state.seasonOpen);
        QVERIFY(!state.openSeason());
        QVERIFY(!state.goBack()); // the top: the page closes
        // Asking again at the top gives the same answer, so a repeated back does not disturb the
        // state.
        QVERIFY(!state.goBack());

        // Opening another season closes the episode that was open.
        state.openSeasonAt(0);
        state.openEpisodeAt(0);
        state.openSeasonAt(1);
        QVERIFY(!state.episodeOpen);
        QCOMPARE(state.openSeason()->nameseason, QStringLiteral("S2"));
        // One true answer followed by false shows that E1 was closed by the switch to S2. Had it
        // stayed open, a second step back would also have answered true.
        QVERIFY(state.goBack());
        QVERIFY(!state.goBack());

        // A film has one level: back always leaves the page.
        PostLinkState filmState = stateOf(film(kFilmLinks));
        QVERIFY(!filmState.goBack());
    }

    void filmRows_data()
    {
        QTest::addColumn<bool>("dubbed");
        QTest::addColumn<QStringList>("rows");
        // The service's order, the title's last word as the quality label, nothing for an
        // untitled link and the empty text for a missing address.
        QTest::newRow("dubbed") << true
                                << QStringList{QStringLiteral("دوبله فارسی 720|http://m/d720|720"),
                                               QStringLiteral("دوبله فارسی کیفیت 1080|http://m/d1080|1080"),
                                               QStringLiteral("|http://m/untitled|-")};
        // A film's row without an address is kept, which gives the two bars side by side in the
        // last text. An episode's ladder drops such entries instead.
        QTest::newRow("subtitled") << false
                                   << QStringList{QStringLiteral("زیرنویس چسبیده 480|http://m/s480|480"),
                                                  QStringLiteral("بدون لینک 360||360")};
    }

    void filmRows()
    {
        QFETCH(bool, dubbed);
        QFETCH(QStringList, rows);
        PostLinkState state = stateOf(film(kFilmLinks));
        state.applyFilmTabs();
        // applyFilmTabs picks a version itself, so the version under test has to be selected after
        // it.
        state.selectDubbed(dubbed);
        QCOMPARE(state.dubbedSelected, dubbed);
        QCOMPARE(describe(state.rows()), rows);
    }

    void episodeRows_data()
    {
        QTest::addColumn<int>("episode");
        QTest::addColumn<bool>("dubbed");
        QTest::addColumn<QStringList>("rows");
        // Highest first whatever order the service sent; empty and null addresses left out.
        QTest::newRow("E2 dubbed ladder")
            << 1 << true
            << QStringList{QStringLiteral("کیفیت 4K|http://m/e2-4k|4K"),
                           QStringLiteral("کیفیت 1080 Full HD|http://m/e2-fhd|1080 Full HD"),
                           QStringLiteral("کیفیت 1080|http://m/e2-1080|1080"),
                           QStringLiteral("کیفیت 360|http://m/e2-360|360")};
        QTest::newRow("E2 subtitled") << 1 << false << QStringList{QStringLiteral("کیفیت 480|http://m/e2-480-sub|480")};
        // Selecting a version the episode lacks gives no rows; there is no silent fall back to the
        // dubbed ladder.
        QTest::newRow("E1 subtitled, missing") << 0 << false << QStringList{};
        QTest::newRow("E4 only an empty address") << 3 << true << QStringList{};
    }

    void episodeRows()
    {
        QFETCH(int, episode);
        QFETCH(bool, dubbed);
        QFETCH(QStringList, rows);
        PostLinkState state = stateOf(series());
        state.openSeasonAt(0);
        state.openEpisodeAt(episode);
        // This must follow openEpisodeAt. In the other order, opening E1 would turn the subtitled
        // choice back to dubbed, and the row that expects an empty list would get E1's dubbed
        // links.
        state.selectDubbed(dubbed);
        QCOMPARE(describe(state.rows()), rows);
    }

    // The list the player receives, read back the way the player reads it.
    void playArgument_data()
    {
        QTest::addColumn<bool>("isFilm");
        QTest::addColumn<int>("episode"); // series only
        QTest::addColumn<bool>("dubbed");
        QTest::addColumn<int>("row");
        // The raw list has four entries for a film and seven for an episode. The reader finds a
        // quality label and the season and episode positions only for the episode rows; for a film
        // the label is empty and the positions are absent.
        QTest::addColumn<int>("size");
        QTest::addColumn<QStringList>("qualities"); // "label=address"
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("label");
        // The untitled film link offers no quality to the player, but is still playable.
        QTest::newRow("film, second dubbed row")
            << true << -1 << true << 1 << 4
            << QStringList{QStringLiteral("720=http://m/d720"), QStringLiteral("1080=http://m/d1080")}
            << QStringLiteral("http://m/d1080") << QString();
        QTest::newRow("film, untitled row")
            << true << -1 << true << 2 << 4
            << QStringList{QStringLiteral("720=http://m/d720"), QStringLiteral("1080=http://m/d1080")}
            << QStringLiteral("http://m/untitled") << QString();
        // A titled link without an address still counts as a quality, so "360=" is offered and the
        // address to play is the empty text. What keeps a film link out of the qualities is a
        // missing title.
        QTest::newRow("film, subtitled row without address")
            << true << -1 << false << 1 << 4 << QStringList{QStringLiteral("480=http://m/s480"), QStringLiteral("360=")}
            << QString() << QString();
        // The row number counts the sorted ladder, not the order in the fixture: 4K is row 0, so
        // row 1 is 1080 Full HD.
        QTest::newRow("episode, 1080 Full HD")
            << false << 1 << true << 1 << 7
            << QStringList{QStringLiteral("4K=http://m/e2-4k"), QStringLiteral("1080 Full HD=http://m/e2-fhd"),
                           QStringLiteral("1080=http://m/e2-1080"), QStringLiteral("360=http://m/e2-360")}
            << QStringLiteral("http://m/e2-fhd") << QStringLiteral("1080 Full HD");
        QTest::newRow("episode, subtitled")
            << false << 2 << false << 0 << 7 << QStringList{QStringLiteral("720=http://m/e3-720")}
            << QStringLiteral("http://m/e3-720") << QStringLiteral("720");
    }

    void playArgument()
    {
        QFETCH(bool, isFilm);
        QFETCH(int, episode);
        QFETCH(bool, dubbed);
        QFETCH(int, row);
        QFETCH(int, size);
        QFETCH(QStringList, qualities);
        QFETCH(QString, address);
        QFETCH(QString, label);
        PostLinkState state = stateOf(isFilm ? film(kFilmLinks) : series());
        // A film has its rows once the tabs are applied, while a series has none until a season
        // and an episode are open.
        if (isFilm) {
            state.applyFilmTabs();
        } else {
            state.openSeasonAt(0);
            state.openEpisodeAt(episode);
        }
        state.selectDubbed(dubbed);

        const QVariant argument = state.playArgument(row);
        QCOMPARE(argument.toList().size(), size);
        const std::optional<PostPlayerArguments> read = PostPlayerArguments::fromRouteArgument(argument);
        // A failed check returns from the test, so the lines below dereference the result only
        // when it holds a value.
        QVERIFY(read);
        QStringList readQualities;
        for (const QualityEntry& entry : read->qualities)
            readQualities << entry.label + u'=' + entry.address;
        QCOMPARE(readQualities, qualities);
        QVERIFY(read->record);
        QCOMPARE(*read->record, *state.record); // the whole title, as a plain record
        // A null and an empty QString compare equal, so the row without an address passes with
        // either of them.
        QCOMPARE(read->address, address);
        QCOMPARE(read->dubbed, dubbed);
        QCOMPARE(read->label, label);
        if (isFilm) {
            QVERIFY(!read->seasonIndex);
            QVERIFY(!read->episodeIndex);
        } else {
            // The season is 0 in every series row because the test opens S1 above; the episode
            // must come back as the position that was opened, not as its id.
            QCOMPARE(read->seasonIndex, std::optional<int>(0));
            QCOMPARE(read->episodeIndex, std::optional<int>(episode));
        }
    }

    // Positions that name nothing open nothing: no row, no record, no crash, and back closes
    // only the levels that were really opened.
    void positionsThatNameNothing_data()
    {
        QTest::addColumn<int>("season");
        QTest::addColumn<int>("episode"); // -100: no episode opened
        QTest::addColumn<int>("levels");  // the levels really opened
        QTest::newRow("season past the end") << 5 << -100 << 0;
        QTest::newRow("negative season") << -1 << -100 << 0;
        // S1 has four episodes at positions 0 to 3, so 4 is the first position past the end. The
        // season itself did open, which makes one level.
        QTest::newRow("episode past the end") << 0 << 4 << 1;
        QTest::newRow("negative episode") << 0 << -1 << 1;
        // S2 opens although its list is empty, so one level counts, and position 0 names no
        // episode in it.
        QTest::newRow("season without episodes") << 1 << 0 << 1;
        // The season does not open, so the episode call has no list to look in and no level is
        // counted.
        QTest::newRow("episode of a missing season") << 7 << 0 << 0;
    }

    void positionsThatNameNothing()
    {
        QFETCH(int, season);
        QFETCH(int, episode);
        QFETCH(int, levels);
        PostLinkState state = stateOf(series());
        state.openSeasonAt(season);
        // The marker is -100 because -1 is itself one of the positions under test.
        if (episode != -100)
            state.openEpisodeAt(episode);
        QCOMPARE(bool(state.openSeason()), levels >= 1);
        QVERIFY(!state.openEpisode());
        QVERIFY(state.rows().isEmpty());
        QVERIFY(!state.playArgument(0).isValid());
        // The invalid argument from a missing row must also be refused by the reader, so the
        // player is not handed a half-filled set of arguments.
        QVERIFY(!PostPlayerArguments::fromRouteArgument(state.playArgument(0)));
        // For the rows that open no episode, position 0 is tried instead of the marker. It would
        // name E1 if S1 were open, so the empty answer comes from the missing season.
        QCOMPARE(state.toggleEpisodeSeen(episode == -100 ? 0 : episode), QString());
        // Exactly as many steps back succeed as levels were opened, and the next one fails. A
        // failed opening that still counted as a level would break this.
        for (int i = 0; i < levels; ++i)
            QVERIFY(state.goBack());
        QVERIFY(!state.goBack());
        QCOMPARE(*state.record, series()); // nothing was written
    }

    void rowsOutOfRangeAndNoRecord()
    {
        PostLinkState filmState = stateOf(film(kFilmLinks));
        filmState.applyFilmTabs();
        // The film has three dubbed links, so row 2 is the last valid one. It is the untitled
        // link, which can still be played.
        QVERIFY(filmState.playArgument(2).isValid());
        QVERIFY(!filmState.playArgument(3).isValid());
        QVERIFY(!filmState.playArgument(-1).isValid());

        PostLinkState linkless = stateOf(film(nullptr));
        // Without link data both tabs are shown, as filmTabs checks, so the empty list of rows has
        // to be handled even when a tab is visible.
        linkless.applyFilmTabs();
        QVERIFY(linkless.rows().isEmpty());
        QVERIFY(!linkless.playArgument(0).isValid());

        // This state has no record at all. The calls below must leave it closed and empty instead
        // of reaching through the null pointer.
        PostLinkState empty;
        QVERIFY(!empty.isFilm());
        empty.applyFilmTabs();
        empty.openSeasonAt(0);
        empty.openEpisodeAt(0);
        QVERIFY(!empty.openSeason());
        QVERIFY(empty.rows().isEmpty());
        QVERIFY(!empty.playArgument(0).isValid());
        QCOMPARE(empty.toggleSeasonSeen(0), QString());
        QCOMPARE(empty.toggleEpisodeSeen(0), QString());
    }

    // The marks are written in the record the details page holds too.
    void seenMarksFlipInTheSharedRecord()
    {
        // The test keeps its own pointer to the record and reads the marks through it, so a state
        // that worked on a copy would fail here.
        const SharedPostDetails held = std::make_shared<PostDetailsModel>(series());
        PostLinkState state;
        state.record = postDetailsFromArgument(QVariant::fromValue(held));

        // The answer names the change just made: "add" when the mark was switched on, "remove"
        // when it was switched off, and empty when the position named nothing. S1 arrives without
        // a mark, which counts as unseen, so the first toggle adds.
        QCOMPARE(state.toggleSeasonSeen(0), QStringLiteral("add"));
        QCOMPARE(held->link_download[0].see, std::optional<bool>(true));
        QCOMPARE(state.toggleSeasonSeen(0), QStringLiteral("remove"));
        QCOMPARE(held->link_download[0].see, std::optional<bool>(false));
        QCOMPARE(state.toggleSeasonSeen(1), QStringLiteral("remove")); // S2 arrived seen
        QCOMPARE(held->link_download[1].see, std::optional<bool>(false));
        // There are two seasons, at positions 0 and 1, so 2 is the first one past the end.
        QCOMPARE(state.toggleSeasonSeen(2), QString());
        QCOMPARE(state.toggleSeasonSeen(-1), QString());

        // An episode needs its season open.
        QCOMPARE(state.toggleEpisodeSeen(1), QString());
        // This asks whether the mark is absent, not whether it is false: the refused toggle must
        // not leave even a false behind.
        QVERIFY(!held->link_download[0].list[1].see);
        state.openSeasonAt(0);
        QCOMPARE(state.toggleEpisodeSeen(1), QStringLiteral("add"));
        QCOMPARE(held->link_download[0].list[1].see, std::optional<bool>(true));
        QCOMPARE(state.toggleEpisodeSeen(1), QStringLiteral("remove"));
        QCOMPARE(held->link_download[0].list[1].see, std::optional<bool>(false));
        // An explicit false is treated like an absent mark, so the first toggle adds here too.
        QCOMPARE(state.toggleEpisodeSeen(3), QStringLiteral("add")); // E4 arrived "see": false
        QCOMPARE(state.toggleEpisodeSeen(4), QString());
        QCOMPARE(state.toggleEpisodeSeen(-1), QString());
        QVERIFY(!held->link_download[0].list[0].see); // only the toggled episodes changed
        QVERIFY(!held->link_download[0].list[2].see);
    }

    // The pointers are compared because an equal copy would pass a comparison of values, and marks
    // written to a copy would not show on the details page.
    void sharedRecordIsTheSameObject()
    {
        const SharedPostDetails held = std::make_shared<PostDetailsModel>(series());
        const SharedPostDetails got = postDetailsFromArgument(QVariant::fromValue(held));
        QCOMPARE(got.get(), held.get());
    }

    // A record passed by value gets a shared record of its own. It starts out equal to the
    // argument, but a mark set through the state stays out of the caller's value.
    void plainRecordIsCopied()
    {
        const PostDetailsModel plain = series();
        const QVariant argument = QVariant::fromValue(plain);
        PostLinkState state;
        state.record = postDetailsFromArgument(argument);
        QVERIFY(state.record);
        QCOMPARE(*state.record, plain);
        QCOMPARE(state.toggleSeasonSeen(0), QStringLiteral("add"));
        QVERIFY(!argument.value<PostDetailsModel>().link_download[0].see); // the caller's value is untouched
        // Each reading is a record of its own.
        QVERIFY(postDetailsFromArgument(argument).get() != postDetailsFromArgument(argument).get());
    }

    void otherArgumentsGiveNoRecord_data()
    {
        QTest::addColumn<QVariant>("argument");
        QTest::newRow("nothing") << QVariant();
        QTest::newRow("an id") << QVariant(9);
        // Text is not parsed, even when it holds the JSON of a record.
        QTest::newRow("text") << QVariant(QStringLiteral("{\"id\": 9}"));
        QTest::newRow("a map") << QVariant(QVariantMap{{QStringLiteral("id"), 9}});
        // The argument has the right type here but holds a null pointer, and the result must be
        // null as well, so callers need only one check.
        QTest::newRow("an empty shared record") << QVariant::fromValue(SharedPostDetails());
    }

    void otherArgumentsGiveNoRecord()
    {
        QFETCH(QVariant, argument);
        QVERIFY(!postDetailsFromArgument(argument));
    }
};

// No application object is created, so tests added here cannot use widgets or wait on an event
// loop.
QTEST_APPLESS_MAIN(PostLinkStateTest)
#include "post_link_state_test.moc"
