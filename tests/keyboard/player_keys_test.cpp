// The player's keys on the real player page and libmpv, one row of a table per key: what the
// key does to the page or the engine. A second case checks that N moves a season to its next
// episode.
#include "core/player/mpv_player.h"
#include "core/provider/tool_bar_provider.h"
#include "core/style/app_styles.h"
#include "features/home/presentation/page/post_details_page/post_player_page.h"
#include "features/home/presentation/widgets/post_details_widget/player_keys.h"
#include "support/dev_service.h"
#include "support/player_page.h"

#include <QApplication>
#include <QTest>

#include <functional>
#include <memory>

using namespace tavora::home;
using namespace tavora::player;

namespace {

// This holds the address of the function, so each film() call in the cases builds its record at
// that moment and not at static initialisation.
const auto film = &testsupport::playerTestFilm;

// Shared by the whole program: initTestCase creates it and cleanupTestCase frees it. clip()
// dereferences it unchecked, so clip() must not run outside that span or from a static
// initialiser.
std::unique_ptr<testsupport::DevService> g_media;

// Turns a bare file name into an address on the media service; the slash is added here, so
// "film-360.mkv" is asked for as "/film-360.mkv".
QString clip(const QString& name)
{
    return g_media->mediaUrl(QLatin1Char('/') + name).toString();
}

// The caller owns the page, and it is closed when the pointer goes out of scope. Both cases check
// the result before using it.
std::unique_ptr<PostPlayerPage> openPage(const PostPlayerArguments& args)
{
    return testsupport::openPlayerPage(args, QSize(960, 540));
}

// Keys go where the viewer's keyboard sends them: to the focused widget of the page.
void press(PostPlayerPage& page, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // The focused widget is looked up again for each key, because opening a panel or the help may
    // move the focus. With no focused child the page itself gets the key.
    QWidget* target = page.focusWidget() ? page.focusWidget() : &page;
    QTest::keyClick(target, Qt::Key(key), modifiers);
}

// What a key changed, read from the page and the engine.
struct Seen {
    bool paused = false;
    double position = 0;
    double volume = 0;
    bool muted = false;
    bool fullScreen = false;
    std::optional<PlayerTrack> subtitle;
    std::optional<PlayerTrack> audio;
    bool help = false;
    bool qualityPanel = false;
};

// Takes one snapshot. The values are matched to the fields of Seen by position, so a new field
// must be added at the same place in both; two swapped bools would still compile.
Seen seen(PostPlayerPage& page)
{
    MpvPlayer* player = page.player();
    return {player->isPaused(), player->position(),          player->volume(),
            player->isMuted(),  page.isFullScreen(),         page.subtitleChoice(),
            page.audioChoice(), page.keyHelp()->isVisible(), page.isQualityPanelOpen()};
}

// One row of the table: bring the page into a state, press a key, then compare the snapshots from
// before and after the press.
struct KeyCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    std::function<void(PostPlayerPage&)> before; // puts the page in the state the key needs
    // Polled until it is true or the time runs out, so it must not hold already in the state from
    // before the press if the row is to show a change.
    std::function<bool(const Seen& was, const Seen& now)> done;
};

} // namespace

// The cases share the media service, but each opens its own page. A case feeds keys through
// press() and then reads the result from the page, the engine or both; engine values arrive later
// and are polled.
class PlayerKeysTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        testsupport::preparePlayerPages();
        g_media = std::make_unique<testsupport::DevService>();
        QVERIFY2(g_media->start(), qPrintable(g_media->errorString()));
    }

    // Freed here because a global would otherwise outlive the QApplication, which ends with
    // main().
    void cleanupTestCase() { g_media.reset(); }

    // All rows run on one page and in order, so a row may start from what the row before it left
    // behind.
    void eachKeyDoesItsAction()
    {
        auto page = openPage({.qualities = {{u"360"_qs, clip(u"film-360.mkv"_qs)}},
                              .record = film(),
                              .address = clip(u"film-360.mkv"_qs),
                              .dubbed = false});
        QVERIFY(page);
        MpvPlayer* player = page->player();
        // A position past 0.2 s shows that playback really runs. The length matters because the
        // seek rows below move between 1 s and 11 s.
        QVERIFY(QTest::qWaitFor([&] { return player->position() > 0.2 && player->duration() > 10; }, 20000));
        // The track choices are filled in after loading; S and A need a known starting choice to
        // be compared with.
        QTRY_VERIFY_WITH_TIMEOUT(page->audioChoice().has_value() && page->subtitleChoice().has_value(), 10000);
        // With a single audio track, A would wrap round to the same track and its row could never
        // see a change.
        QVERIFY2(player->tracks().audio.size() >= 2, "the clip has two audio tracks");
        QVERIFY(!player->tracks().subtitle.isEmpty());

        const auto playing = [](PostPlayerPage& p) {
            p.player()->play();
            QTest::qWaitFor([&] { return !p.player()->isPaused(); }, 3000);
        };
        // Pausing comes first, so that the position does not run on while the seek is awaited or
        // after it. The returned function keeps its own copy of the seconds, since at() has
        // returned by the time the row runs.
        const auto at = [](double seconds) {
            return [seconds](PostPlayerPage& p) {
                p.player()->pause();
                p.player()->seek(seconds);
                QTest::qWaitFor([&] { return qAbs(p.player()->position() - seconds) < 1; }, 5000);
            };
        };
        // Unmutes as well as setting the level, so the "M mutes" row starts from a sounding player
        // whatever ran before it.
        const auto volume = [](double value) {
            return [value](PostPlayerPage& p) {
                p.player()->setMute(false);
                p.player()->setVolume(value);
                QTest::qWaitFor([&] { return qAbs(p.player()->volume() - value) < 0.5; }, 3000);
            };
        };
        const auto nothing = [](PostPlayerPage&) {};
        // The margin allows for inexact seeks yet stays far below the 10 s step: from about 1 s, a
        // key that did nothing cannot pass for 11 s.
        const auto near = [](double a, double b) { return qAbs(a - b) < 1.5; };

        // The order of the rows matters. Those with "nothing" need their predecessor: K needs the
        // pause from Space, "M unmutes" the mute, the first Escape the open help, and "F leaves"
        // the full screen. Limits are tested by overshooting: Left from 4 s would give -6 s and
        // must end at the start, and Up from 98 would give 103 and must end at 100.
        const QList<KeyCase> table{
            {"Space pauses", Qt::Key_Space, {}, playing, [](const Seen&, const Seen& now) { return now.paused; }},
            {"K plays again",
             Qt::Key_K,
             {},
             nothing,
             [](const Seen& was, const Seen& now) { return was.paused && !now.paused; }},
            {"Right seeks 10 s on",
             Qt::Key_Right,
             {},
             at(1),
             [&](const Seen&, const Seen& now) { return near(now.position, 11); }},
            {"Left seeks 10 s back",
             Qt::Key_Left,
             {},
             at(11),
             [&](const Seen&, const Seen& now) { return near(now.position, 1); }},
            {"Left never goes before the start",
             Qt::Key_Left,
             {},
             at(4),
             [&](const Seen&, const Seen& now) { return now.position < 1; }},
            {"Up raises the volume",
             Qt::Key_Up,
             {},
             volume(50),
             [&](const Seen&, const Seen& now) { return qAbs(now.volume - 55) < 0.5; }},
            {"Down lowers the volume",
             Qt::Key_Down,
             {},
             volume(50),
             [&](const Seen&, const Seen& now) { return qAbs(now.volume - 45) < 0.5; }},
            {"Up stops at 100",
             Qt::Key_Up,
             {},
             volume(98),
             [&](const Seen&, const Seen& now) { return qAbs(now.volume - 100) < 0.5; }},
            {"M mutes", Qt::Key_M, {}, volume(50), [](const Seen&, const Seen& now) { return now.muted; }},
            {"M unmutes",
             Qt::Key_M,
             {},
             nothing,
             [](const Seen& was, const Seen& now) { return was.muted && !now.muted; }},
            {"S takes the next subtitle track",
             Qt::Key_S,
             {},
             nothing,
             [](const Seen& was, const Seen& now) { return now.subtitle && now.subtitle != was.subtitle; }},
            {"A takes the next audio track",
             Qt::Key_A,
             {},
             nothing,
             [](const Seen& was, const Seen& now) { return now.audio && now.audio != was.audio; }},
            {"? shows the key help", Qt::Key_Question, Qt::ShiftModifier, nothing,
             [](const Seen&, const Seen& now) { return now.help; }},
            {"Escape closes the key help first",
             Qt::Key_Escape,
             {},
             nothing,
             [](const Seen& was, const Seen& now) { return was.help && !now.help; }},
            {"Escape closes an open panel",
             Qt::Key_Escape,
             {},
             [](PostPlayerPage& p) { p.toggleQualityPanel(); },
             [](const Seen& was, const Seen& now) { return was.qualityPanel && !now.qualityPanel; }},
            {"F enters full screen",
             Qt::Key_F,
             {},
             nothing,
             [](const Seen&, const Seen& now) { return now.fullScreen; }},
            {"F leaves full screen",
             Qt::Key_F,
             {},
             nothing,
             [](const Seen& was, const Seen& now) { return was.fullScreen && !now.fullScreen; }},
            {"Escape leaves full screen",
             Qt::Key_Escape,
             {},
             [](PostPlayerPage& p) { p.toggleFullScreen(); },
             [](const Seen& was, const Seen& now) { return was.fullScreen && !now.fullScreen; }},
            {"Ctrl+F is not the player's", Qt::Key_F, Qt::ControlModifier, nothing,
             [](const Seen& was, const Seen& now) { return was.fullScreen == now.fullScreen; }},
        };
        for (const KeyCase& c : table) {
            c.before(*page);
            // Taken after the row's preparation, so the comparison shows the effect of the key
            // alone.
            const Seen was = seen(*page);
            press(*page, c.key, c.modifiers);
            // The page is read afresh on each poll, because the engine carries out commands such
            // as a seek or a pause some time after the key.
            const bool ok = QTest::qWaitFor([&] { return c.done(was, seen(*page)); }, 3000);
            // A failure leaves the whole case here, so later rows do not run on a state that was
            // never reached.
            QVERIFY2(ok, c.name);
        }
        // Both track keys wrap round: as many presses as there are choices come back to the start.
        const std::optional<PlayerTrack> audio = page->audioChoice();
        // With two audio tracks this is two presses. The choice is compared without waiting, so
        // the page has to update it while it handles the key.
        for (qsizetype i = 0; i < player->tracks().audio.size(); ++i)
            press(*page, Qt::Key_A);
        QCOMPARE(page->audioChoice(), audio);
        const std::optional<PlayerTrack> subtitle = page->subtitleChoice();
        // One press more than there are tracks: two subtitle tracks and "none" make a round of
        // three.
        for (qsizetype i = 0; i <= player->tracks().subtitle.size(); ++i) // "none" is one of them
            press(*page, Qt::Key_S);
        QCOMPARE(page->subtitleChoice(), subtitle);
    }

    void nOpensTheNextEpisode()
    {
        PostDetailsModel record;
        record.post_type = u"series"_qs;
        record.title = u"سریال"_qs;
        LinkDownload season;
        // The order of the names is the order of the episodes, so the second file gets episode
        // index 1.
        for (const char* name : {"series-s01e01-360.mkv", "series-s01e02-360.mkv"}) {
            ListElement e;
            Dub dub;
            dub.q360 = clip(QString::fromLatin1(name));
            e.dub = dub;
            season.list << e;
        }
        record.link_download = {season};
        // The address, the indexes and the label have to agree with the record: season 0, episode
        // 0, dubbed, at 360.
        auto page = openPage({.qualities = {},
                              .record = record,
                              .address = clip(u"series-s01e01-360.mkv"_qs),
                              .dubbed = true,
                              .seasonIndex = 0,
                              .episodeIndex = 0,
                              .label = u"360"_qs});
        QVERIFY(page);
        // N is pressed only when both episodes are in the engine's playlist, so that there is an
        // entry to move to.
        QTRY_COMPARE_WITH_TIMEOUT(page->player()->playlist().size(), 2, 10000);
        press(*page, Qt::Key_N);
        // The page's index is compared at once, while the engine's playlist position follows later
        // and is polled.
        QCOMPARE(page->episodeIndex(), std::optional<int>(1));
        QTRY_COMPARE_WITH_TIMEOUT(page->player()->playlistPos(), 1, 10000);
        // At the last episode N does nothing.
        press(*page, Qt::Key_N);
        QCOMPARE(page->episodeIndex(), std::optional<int>(1));
    }

    void keyTableListsEveryKeyInPersian()
    {
        // Each key of the help overlay does something, and each action is described in Persian.
        const QList<PlayerKeyHelpRow>& rows = playerKeyHelp();
        // The count is fixed, so adding or removing a help row means changing this number too.
        QCOMPARE(rows.size(), 10);
        for (const PlayerKeyHelpRow& row : rows) {
            // Persian is written in the Arabic script, so one such letter is enough; a text that
            // also holds Latin letters or digits still passes.
            bool persian = false;
            for (const QChar c : row.action)
                persian |= c.script() == QChar::Script_Arabic;
            QVERIFY2(persian, qPrintable(row.action));
        }
    }
};

// The class is declared in this .cpp, so its moc output has to be included below, after the full
// class.
QTEST_MAIN(PlayerKeysTest)
#include "player_keys_test.moc"
