/*
 * Checks the decisions around playback on plain data, without a player or a window. Language tags
 * and the dubbed flag lead to an audio and a subtitle track; a season's links lead to a playlist
 * and a quality list. The values a player page needs are packed into a route argument and read
 * back, including lists that are too short or hold wrong kinds. The cases share no state, so their
 * order does not matter.
 */
#include "core/player/track_choice.h"
#include "features/home/data/player/post_player_arguments.h"
#include "features/home/data/player/season_playlist.h"

#include <QTest>

using namespace tavora::home;
using namespace tavora::player;

namespace {

// The second field stays empty. An empty lang means the track carries no language tag, which
// differs from a tag that matches nothing.
PlayerTrack track(const char* id, std::optional<QString> lang)
{
    return {QString::fromLatin1(id), {}, std::move(lang)};
}

// The first two links go to the dubbed side and the third to the subtitled side. Callers that
// leave out the third get an episode with no subtitled link.
ListElement episode(std::optional<QString> fullHd, std::optional<QString> q720, std::optional<QString> subOnly = {})
{
    ListElement e;
    Dub dub;
    dub.q1080FullHd = fullHd;
    dub.q720 = q720;
    e.dub = dub;
    Dub sub;
    sub.q480 = subOnly;
    e.sub = sub;
    return e;
}

} // namespace

class PlayerLogicTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void automaticTrackChoice_data()
    {
        QTest::addColumn<PlayerTracks>("tracks");
        QTest::addColumn<bool>("dubbed");
        QTest::addColumn<bool>("hadSubtitle");
        QTest::addColumn<QString>("audio");    // "" = left as it was
        QTest::addColumn<QString>("subtitle"); // "" = left as it was
        // Ids are unique across both lists, so a track taken from the wrong list shows up as a
        // wrong id.
        const PlayerTracks tagged{{track("1", u"eng"_qs), track("2", u"per"_qs)},
                                  {track("3", u"per"_qs), track("4", u"eng"_qs)}};
        QTest::newRow("dubbed: per audio, eng subtitle") << tagged << true << false << "2"
                                                         << "4";
        QTest::newRow("subtitled: eng audio, per subtitle") << tagged << false << false << "1"
                                                            << "3";
        // ENG in capitals still matches for audio. With no per subtitle the choice falls to auto,
        // not to the eng subtitle that is there.
        const PlayerTracks noPersianSub{{track("1", u"ENG"_qs)}, {track("2", u"eng"_qs), track("3", {})}};
        QTest::newRow("subtitled without per subtitle: auto") << noPersianSub << false << false << "1"
                                                              << "auto";
        // Same tracks, but hadSubtitle is true: no subtitle is returned, so the auto fallback
        // cannot override the earlier choice.
        QTest::newRow("an earlier subtitle choice stays") << noPersianSub << false << true << "1"
                                                          << "";
        const PlayerTracks longNames{{track("1", u"Persian"_qs)}, {track("2", u"English"_qs)}};
        QTest::newRow("long language names match") << longNames << true << false << "1"
                                                   << "2";
        // The two kinds differ when nothing matches: audio is left alone, while the subtitle goes
        // to auto.
        const PlayerTracks untagged{{track("1", {}), track("2", {})}, {track("3", {})}};
        QTest::newRow("tracks without a language never match") << untagged << true << false << ""
                                                               << "auto";
    }

    void automaticTrackChoice()
    {
        QFETCH(PlayerTracks, tracks);
        QFETCH(bool, dubbed);
        QFETCH(bool, hadSubtitle);
        QFETCH(QString, audio);
        QFETCH(QString, subtitle);
        const AutoTrackChoice choice = chooseTracks(tracks, dubbed, hadSubtitle);
        // A null QString equals "" in this comparison, so an absent choice matches the rows that
        // expect "".
        QCOMPARE(choice.audio ? choice.audio->id : QString(), audio);
        QCOMPARE(choice.subtitle ? choice.subtitle->id : QString(), subtitle);
    }

    void panelRowsNeedExactLanguage()
    {
        // Unlike chooseTracks, this lookup does not take persian for per. It skips track 1 and
        // finds PER, ignoring case only.
        const QList<PlayerTrack> tracks{track("1", u"persian"_qs), track("2", u"PER"_qs)};
        QCOMPARE(trackWithLanguage(tracks, u"per"_qs)->id, u"2"_qs);
        QVERIFY(!trackWithLanguage(tracks, u"eng"_qs));
    }

    void seasonPlaylistTakesTheLabelOrTheBestQuality()
    {
        PostDetailsModel record;
        record.post_type = u"series"_qs;
        LinkDownload season;
        season.list = {episode(u"e1-fhd"_qs, u"e1-720"_qs), episode({}, u"e2-720"_qs), episode({}, {})};
        // The empty first entry puts the tested season at index 1, so code that always read the
        // first season would fail.
        record.link_download = {LinkDownload{}, season};

        // Episode 1 has the wanted 1080 label. Episode 2 lacks it and falls back to its 720 link,
        // which equals the address now playing and so receives position 42. Episode 3 has no link
        // but keeps its place, so playlist positions still equal episode indexes.
        const QList<PlayerMedia> media = seasonMedia(record, 1, true, u"1080 Full HD"_qs, u"e2-720"_qs, 42);
        QCOMPARE(media.size(), 3);
        QCOMPARE(media[0], (PlayerMedia{u"e1-fhd"_qs, {}}));
        QCOMPARE(media[1], (PlayerMedia{u"e2-720"_qs, 42.0})); // the one playing resumes
        QCOMPARE(media[2], (PlayerMedia{QString(), {}}));      // no link: an empty address
        QCOMPARE(seriesQualityList(record, 1, 0, true),
                 (QualityList{{u"1080 Full HD"_qs, u"e1-fhd"_qs}, {u"720"_qs, u"e1-720"_qs}}));
        // These episodes have no subtitled links, so asking for the undubbed side gives an empty
        // list, not the dubbed links.
        QCOMPARE(seriesQualityList(record, 1, 0, false), QualityList{});
        // The record holds two seasons; index 5 must give an empty list and not read past the end.
        QCOMPARE(seriesQualityList(record, 5, 0, true), QualityList{});
        QCOMPARE(playlistAddress({}, u"720"_qs), QString());
    }

    void routeArgument()
    {
        PostDetailsModel record;
        record.title = u"عنوان"_qs;
        PostPlayerArguments in;
        in.qualities = {{u"720"_qs, u"a"_qs}, {u"1080"_qs, u"b"_qs}};
        in.record = record;
        in.address = u"b"_qs;
        in.dubbed = true;
        in.seasonIndex = 0;
        in.episodeIndex = 2;
        in.label = u"720"_qs;
        // The route argument is a positional list: qualities, record, address, dubbed, season,
        // episode, label. Both directions must keep this order.
        const auto out = PostPlayerArguments::fromRouteArgument(in.toRouteArgument());
        QVERIFY(out);
        QCOMPARE(out->qualities, in.qualities);
        QCOMPARE(out->record->title, record.title);
        QCOMPARE(out->episodeIndex, std::optional<int>(2));
        QCOMPARE(out->label, in.label);

        // A preview: four items, nothing for the record and the address.
        const auto preview = PostPlayerArguments::fromRouteArgument(
            QVariantList{QVariantList{}, QVariant(), QVariant(), false});
        QVERIFY(preview);
        // The null address at position 2 is accepted and becomes an empty string.
        QVERIFY(preview->address.isEmpty());
        // Wrong kinds at 0..3 leave the page without media; a non-integer episode is just absent.
        QVERIFY(!PostPlayerArguments::fromRouteArgument(QVariantList{QVariantList{}, QVariant(), u"x"_qs, u"yes"_qs}));
        QVERIFY(!PostPlayerArguments::fromRouteArgument(QVariantList{u"x"_qs, QVariant(), u"x"_qs, false}));
        QVERIFY(!PostPlayerArguments::fromRouteArgument(u"x"_qs));
        const auto loose = PostPlayerArguments::fromRouteArgument(
            QVariantList{QVariantList{}, QVariant(), u"x"_qs, false, u"1"_qs, 2.5, u"720"_qs});
        // The text "1" and the number 2.5 are neither converted nor rounded. Both indexes stay
        // unset, yet the argument as a whole is accepted, since only positions 0 to 3 can reject
        // it.
        QVERIFY(loose && !loose->seasonIndex && !loose->episodeIndex);
    }
};

QTEST_GUILESS_MAIN(PlayerLogicTest)
#include "player_logic_test.moc"
