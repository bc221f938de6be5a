// The player page against the real libmpv, rendering through Mesa under Xvfb, on the
// generated clips (local files, and the stand-in service's plain media port over HTTP).
#include "core/player/mpv_player.h"
#include "core/provider/tool_bar_provider.h"
#include "core/style/app_styles.h"
#include "features/home/presentation/page/post_details_page/post_player_page.h"
#include "features/home/presentation/widgets/post_details_widget/player_control_bar.h"
#include "features/home/presentation/widgets/post_details_widget/player_controls.h"
#include "features/home/presentation/widgets/post_details_widget/post_player_widget.h"
#include "features/home/presentation/widgets/post_details_widget/side_panel.h"
#include "support/dev_service.h"
#include "support/player_page.h"
#include "ui/mpv_view.h"
#include "ui/screen_grab.h"
#include "widgets/snack_bar.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>

#include <cmath>
#include <memory>

using namespace tavora::app;
using namespace tavora::home;
using namespace tavora::player;
using namespace tavora::shell;
using namespace tavora::widgets;

namespace {

// Opens PostPlayerPage on generated clips, drives it through its own calls and reads the outcome
// back from the page's state, the engine's properties and the pixels on the screen. initTestCase
// readies the page surroundings and starts the media service behind g_media, which clip needs. A
// test then opens its page through openPage, waits with waitPlaying or a QTRY macro because the
// engine works asynchronously, and destroys the page when its unique_ptr leaves scope. The tool
// bar is shared between tests, so a test that hides it has to bring it back.
const auto film = &testsupport::playerTestFilm;

// The player opens only web addresses: the clips come from the stand-in service's plain media
// port, started once for the whole program.
std::unique_ptr<testsupport::DevService> g_media;

// Takes the bare file name and adds the slash itself: "film-360.mkv" is requested as
// "/film-360.mkv". It dereferences g_media, so it may only be called between initTestCase and
// cleanupTestCase.
QString clip(const QString& name)
{
    return g_media->mediaUrl(QLatin1Char('/') + name).toString();
}

// An empty optional leaves that quality out of the episode: episode({}, e2) exists in 720 only.
// Only the dubbed version is filled in, so pages opened on these episodes pass dubbed = true.
ListElement episode(std::optional<QString> fullHd, std::optional<QString> q720)
{
    ListElement e;
    Dub dub;
    dub.q1080FullHd = std::move(fullHd);
    dub.q720 = std::move(q720);
    e.dub = dub;
    return e;
}

// The record holds a single season, so seasonIndex must be 0, and episodeIndex counts from 0
// through the list given here.
PostDetailsModel series(QList<ListElement> episodes)
{
    PostDetailsModel record;
    record.post_type = u"series"_qs;
    record.title = u"سریال"_qs;
    LinkDownload season;
    season.list = std::move(episodes);
    record.link_download = {season};
    return record;
}

// The mean difference of two pictures over an area, per colour channel (0 to 255).
double meanDifference(const QImage& a, const QImage& b, const QRect& area)
{
    // RGB32 carries no alpha, so both pictures are compared as opaque colours whatever format they
    // arrived in.
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    int count = 0;
    // Every second pixel of every second row is enough for a mean: an area of 300 by 200 gives 150
    // * 100 = 15000 samples, or 45000 channel values. QRect's bottom and right are the last row
    // and column inside the area, hence <=. The area must lie within both pictures.
    for (int row = area.top(); row <= area.bottom(); row += 2) {
        for (int column = area.left(); column <= area.right(); column += 2) {
            const QRgb p = x.pixel(column, row);
            const QRgb q = y.pixel(column, row);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
            count += 3;
        }
    }
    // An empty area yields 0 instead of dividing by zero. That reads as "no difference", so a
    // check for a small difference only means something with an area that has pixels.
    return count ? sum / count : 0;
}

// A page as the router shows it: full size, argument after the first frame.
std::unique_ptr<PostPlayerPage> openPage(const PostPlayerArguments& args)
{
    return testsupport::openPlayerPage(args, QSize(1280, 720));
}

// Succeeds once the position has reached atLeast seconds and the page no longer buffers, within 20
// seconds. The position is absolute, so this shows progress only for a clip started near its
// beginning. It returns a bool because a failed QVERIFY leaves just the function it stands in; the
// caller's own QVERIFY has to end the test.
bool waitPlaying(PostPlayerPage& page, double atLeast = 0.3)
{
    const bool ok = QTest::qWaitFor([&] { return page.player()->position() >= atLeast && !page.isBuffering(); }, 20000);
    if (!ok)
        qWarning() << "not playing: position" << page.player()->position() << "buffering" << page.isBuffering()
                   << "player buffering" << page.player()->isBuffering() << "paused" << page.player()->isPaused()
                   << "playlist" << page.player()->playlist();
    return ok;
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// fills the table for the test of the same name, which then runs once per row.
class PostPlayerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // A failed check in this slot makes Qt Test skip all the tests, so a missing clip is
        // reported once here rather than as a timeout in each of them.
        testsupport::preparePlayerPages();
        QVERIFY2(QFile::exists(testsupport::mediaDir() + u"/film-360.mkv"_qs),
                 "run scripts/setup.sh to make the clips");
        // Created here and not as a static object, so that it comes to life after main has built
        // the QApplication.
        g_media = std::make_unique<testsupport::DevService>();
        QVERIFY2(g_media->start(), qPrintable(g_media->errorString()));
    }

    // Without this the global would be destroyed after main has returned, when the QApplication is
    // already gone. Resetting an empty pointer is harmless, so it also works if initTestCase
    // stopped early.
    void cleanupTestCase() { g_media.reset(); }

    void previewPlaysOneAddressWithoutQualitiesOrPlaylistButtons()
    {
        const QString address = clip(u"film-360.mkv"_qs);
        auto page = openPage({.qualities = {}, .record = film(), .address = address, .dubbed = false});
        QVERIFY(page);
        QVERIFY(page->isBuffering()); // the spinner shows until the engine has a picture
        QVERIFY(waitPlaying(*page));
        QCOMPARE(page->player()->playlist(), QStringList{address});
        QTRY_VERIFY(page->view()->renderedFrames() > 0);
        QVERIFY(page->qualities().isEmpty());
        QVERIFY(page->controlBar()->previousButton()->isHidden());
        QVERIFY(page->controlBar()->nextButton()->isHidden());
        // Properties are compared as text, so the six decimals belong to the expected value.
        QCOMPARE(page->player()->propertyString(u"cache-secs"_qs), u"30.000000"_qs);
        QCOMPARE(page->player()->propertyString(u"demuxer-seekable-cache"_qs), u"auto"_qs);

        // The quality panel lists nothing but its header.
        page->toggleQualityPanel();
        // geometryAt(1.0) is where the panel rests when fully open; waiting for it lets the slide
        // finish before the rows are looked up.
        QTRY_COMPARE(page->qualityPanel()->geometry(), page->qualityPanel()->geometryAt(1.0));
        QVERIFY(page->qualityPanel()->findChildren<PostPlayerWidget::SettingButton*>().isEmpty());
    }

    // The label asks for 1080 Full HD. Episodes 1 and 3 have it and are queued as e1 and e3;
    // episode 2 exists in 720 only, so its best quality, e2, is taken. The whole season is queued,
    // not just the episode asked for.
    void seasonQueuedAtTheLabelOrBestQualityAndFollowsThePlayingEpisode()
    {
        const QString e1 = clip(u"series-s01e01-1080.mkv"_qs), e1low = clip(u"series-s01e01-720.mkv"_qs);
        const QString e2 = clip(u"series-s01e02-720.mkv"_qs);
        const QString e3 = clip(u"series-s01e03-1080.mkv"_qs), e3low = clip(u"series-s01e03-720.mkv"_qs);
        const PostDetailsModel record = series({episode(e1, e1low), episode({}, e2), episode(e3, e3low)});
        auto page = openPage({.qualities = {},
                              .record = record,
                              .address = e2,
                              .dubbed = true,
                              .seasonIndex = 0,
                              .episodeIndex = 1,
                              .label = u"1080 Full HD"_qs});
        QVERIFY(page);
        QTRY_COMPARE(page->player()->playlist(), (QStringList{e1, e2, e3}));
        // Playlist positions count from 0 like episodeIndex, so index 1 must start the second
        // entry and not the first.
        QTRY_COMPARE(page->player()->playlistPos(), 1);
        QVERIFY(waitPlaying(*page));
        // Lists what the playing episode offers, not what the label asked for.
        QCOMPARE(page->qualities(), (QualityList{{u"720"_qs, e2}}));
        QVERIFY(page->controlBar()->previousButton()->isVisible());
        QVERIFY(page->controlBar()->nextButton()->isVisible());

        // Let the episode end: the next one starts and the page follows it.
        page->player()->seek(page->player()->duration() - 0.5);
        // The last half second has to play out and the next clip has to load, which gets more than
        // the usual five seconds of QTRY_COMPARE.
        QTRY_COMPARE_WITH_TIMEOUT(page->player()->playlistPos(), 2, 10000);
        // The page learns of the change from the engine, so its index is waited for. Address and
        // qualities are then compared without a wait: they must already match the new index.
        QTRY_COMPARE(page->episodeIndex(), std::optional<int>(2));
        QCOMPARE(page->currentAddress(), e3);
        QCOMPARE(page->qualities(), (QualityList{{u"1080 Full HD"_qs, e3}, {u"720"_qs, e3low}}));
        // The quality panel marks the playing episode's quality.

        QTRY_COMPARE(page->qualityPanel()->findChildren<PostPlayerWidget::SettingButton*>().size(), 2);

        // Previous goes back one episode and the engine follows.
        page->previous();
        // The page's index and address must change before previous() returns, whereas the engine's
        // position may follow a little later and is waited for.
        QCOMPARE(page->episodeIndex(), std::optional<int>(1));
        QCOMPARE(page->currentAddress(), e2);
        QTRY_COMPARE(page->player()->playlistPos(), 1);
    }

    void seasonOfOneEpisodeHasNoPlaylistButtons()
    {
        const QString e1 = clip(u"series-s01e01-360.mkv"_qs);
        auto page = openPage({.qualities = {},
                              .record = series({episode({}, e1)}),
                              .address = e1,
                              .dubbed = true,
                              .seasonIndex = 0,
                              .episodeIndex = 0,
                              .label = u"720"_qs});
        QVERIFY(page);
        QVERIFY(waitPlaying(*page));
        QCOMPARE(page->player()->playlist(), QStringList{e1});
        QVERIFY(page->controlBar()->previousButton()->isHidden());
        QVERIFY(page->controlBar()->nextButton()->isHidden());
        page->next(); // does nothing
        // Index 0 is both the first and the last episode here, so next() has nowhere to go and
        // must not move past the list.
        QCOMPARE(page->episodeIndex(), std::optional<int>(0));
    }

    void fiveSecondJumpsStopAtBothEnds()
    {
        auto page = openPage({.qualities = {}, .record = film(), .address = clip(u"film-360.mkv"_qs), .dubbed = false});
        QVERIFY(page);
        QVERIFY(waitPlaying(*page));
        const double duration = page->player()->duration();
        // Keeps the two starting points apart: with 12 seconds the first seek goes to 9 and the
        // second to 2, so arriving at 2 proves that the second one took place.
        QVERIFY(duration > 10);

        // Paused, so that only the jumps move the position. Left playing, the clip would reach its
        // end by itself and the check after forward5 would prove nothing.
        page->player()->pause();
        page->player()->seek(duration - 3);
        QTRY_VERIFY(qAbs(page->player()->position() - (duration - 3)) < 0.2);
        page->forward5();
        // Three seconds before the end, a jump of five would overshoot by two; it has to stop at
        // the end instead.
        QTRY_VERIFY(page->player()->position() >= duration - 0.1);

        page->player()->seek(2);
        QTRY_VERIFY(qAbs(page->player()->position() - 2) < 0.2);
        page->back5();
        // From 2, five seconds back would be -3, so the position must settle at 0.
        QTRY_VERIFY(page->player()->position() < 0.05);
    }

    // Three cases: a dubbed film takes Persian sound with English subtitles, an undubbed one
    // English sound with Persian subtitles, and a file without language tags falls back to the
    // automatic subtitle track.
    void automaticTracks_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("dubbed");
        QTest::addColumn<QString>("audioLanguage");
        QTest::addColumn<QString>("subtitle"); // a language, or "auto"
        // Text expected on screen; empty skips the overlay checks. contains() is case-sensitive
        // here, so "ubtitle" leaves out the first letter and matches the word with or without a
        // capital.
        QTest::addColumn<QString>("subtitleText");
        // Every line of a track carries the same word, so whichever line is on screen tells the language.
        QTest::newRow("dubbed") << u"film-360.mkv"_qs << true << u"per"_qs << u"eng"_qs << u"ubtitle"_qs;
        QTest::newRow("subtitled") << u"film-360.mkv"_qs << false << u"eng"_qs << u"per"_qs << u"زیرنویس"_qs;
        QTest::newRow("untagged") << u"untagged-360.mkv"_qs << false << QString() << u"auto"_qs << QString();
    }

    void automaticTracks()
    {
        QFETCH(QString, file);
        QFETCH(bool, dubbed);
        QFETCH(QString, audioLanguage);
        QFETCH(QString, subtitle);
        QFETCH(QString, subtitleText);
        auto page = openPage({.qualities = {}, .record = film(), .address = clip(file), .dubbed = dubbed});
        QVERIFY(page);
        // The choice can only be made once the file is open and its tracks are known. The audio
        // choice is read after this wait for the same reason.
        QTRY_VERIFY_WITH_TIMEOUT(page->subtitleChoice().has_value(), 10000);
        // No audio choice and a choice without a language both become an empty string, which is
        // what the untagged row expects.
        QCOMPARE(page->audioChoice() ? page->audioChoice()->language.value_or(QString()) : QString(), audioLanguage);
        const PlayerTrack sub = *page->subtitleChoice();
        QCOMPARE(sub.isAuto() ? u"auto"_qs : sub.language.value_or(QString()), subtitle);
        // The engine really plays that track.
        if (page->audioChoice())
            QTRY_COMPARE(page->player()->propertyString(u"aid"_qs), page->audioChoice()->id);
        if (!subtitleText.isEmpty()) {
            // mpv draws no subtitles; our overlay draws its text from "sub-text".
            QCOMPARE(page->player()->propertyString(u"sub-visibility"_qs), u"no"_qs);
            // Back to the first line, however long a loaded machine took to get here.
            page->player()->seek(1.5);
            QTRY_VERIFY_WITH_TIMEOUT(page->view()->subtitleOverlay()->text().contains(subtitleText), 15000);
            // Having the text is not yet having it laid out, so the overlay must also report a box
            // for at least one line.
            QTRY_VERIFY(!page->view()->subtitleOverlay()->lineBoxes().isEmpty());
        }
    }

    void settingsPanelOffersTheTracksAndAppliesTheStyleAtOnce()
    {
        auto page = openPage({.qualities = {}, .record = film(), .address = clip(u"film-360.mkv"_qs), .dubbed = true});
        QVERIFY(page);
        QTRY_VERIFY_WITH_TIMEOUT(page->subtitleChoice().has_value(), 10000);
        page->toggleSettingsPanel();
        // Lists the rows as text, with a star on the selected ones. QTRY_COMPARE calls it anew on
        // each attempt, so rows added after the panel opens are picked up.
        auto rowTexts = [&] {
            QStringList out;
            for (auto* row : page->settingsPanel()->findChildren<PostPlayerWidget::SettingButton*>())
                out << row->text() + (row->isCurrent() ? u"*"_qs : QString());
            return out;
        };
        // The first three rows are the sound (Persian, English, off), the other four the subtitles
        // (Persian, English, default, off). The stars stand on Persian sound and English
        // subtitles, the automatic pick for a dubbed film.
        QTRY_COMPARE(rowTexts(), (QStringList{u"فارسی*"_qs, u"انگلیسی"_qs, u"غیرفعال"_qs, u"فارسی"_qs, u"انگلیسی*"_qs,
                                              u"پیش فرض"_qs, u"غیرفعال"_qs}));
        page->setSubtitleSize(45);
        page->setSubtitleOpacity(0.0);
        page->setSubtitleFont(SubtitleFontEnum::vazir);
        // Read without waiting: the setters must have reached the overlay by the time they return.
        const SubtitleStyle style = page->view()->subtitleOverlay()->subtitleStyle();
        QCOMPARE(style.pixelSize, 45);
        QCOMPARE(style.backgroundOpacity, 0.0);
        QCOMPARE(style.family, u"vazir"_qs);
        QVERIFY(page->settingsPanel()->findChild<QLabel*>() != nullptr);

        // With TAVORA_PLAYER_SCREENSHOT set, a picture of both panels over a styled subtitle.
        if (const QString shot = qEnvironmentVariable("TAVORA_PLAYER_SCREENSHOT"); !shot.isEmpty()) {
            // The checks above left the background fully transparent; 0.7 makes it show in the
            // picture.
            page->setSubtitleOpacity(0.7);
            page->setSubtitleColor(PostPlayerWidget::subtitleColors().at(2));
            page->toggleQualityPanel();
            page->player()->seek(1.5);
            QTRY_VERIFY_WITH_TIMEOUT(!page->view()->subtitleOverlay()->text().isEmpty(), 5000);
            // Paused as soon as a line is on screen, so that it is still there after the wait that
            // lets the panels finish moving.
            page->player()->pause();
            QTest::qWait(800);
            QVERIFY(grabShown(page.get()).save(shot));
        }
    }

    void qualityChangeReopensAtTheSamePosition()
    {
        // Declared before the page and therefore destroyed after it, so the clips stay available
        // for as long as the page lives.
        testsupport::DevService service;
        QVERIFY2(service.start(), qPrintable(service.errorString()));
        const QString low = service.mediaUrl(u"/film-360.mkv"_qs).toString();
        const QString high = service.mediaUrl(u"/film-720.mkv"_qs).toString();
        auto page = openPage(
            {.qualities = {{u"720"_qs, high}, {u"360"_qs, low}}, .record = film(), .address = low, .dubbed = false});
        QVERIFY(page);
        QVERIFY(waitPlaying(*page));
        page->player()->seek(6);
        QTRY_VERIFY(page->player()->position() >= 6);
        page->player()->pause();
        // Gives the pause time to take hold, so that the position noted next no longer moves.
        QTest::qWait(100);
        const double at = page->player()->position();

        page->selectQuality(high, u"720"_qs);
        QCOMPARE(page->currentAddress(), high);
        QTRY_COMPARE(page->player()->playlist(), QStringList{high});
        QTRY_VERIFY_WITH_TIMEOUT(!page->isBuffering() && page->player()->duration() > 0, 10000);
        // The noted position is 6 seconds or later, so a clip that started over from 0 would miss
        // the one-second tolerance by far.
        QTRY_VERIFY(qAbs(page->player()->position() - at) < 1.0);
    }

    void panelsAreDrawnOverTheVideoOnScreen()
    {
        auto page = openPage({.qualities = {}, .record = film(), .address = clip(u"film-360.mkv"_qs), .dubbed = false});
        QVERIFY(page);
        QTRY_VERIFY_WITH_TIMEOUT(page->view()->renderedFrames() > 0, 10000);
        // Both grabs must show the same frame; with the video running, the area beside the panel
        // would change by itself.
        page->player()->pause();
        QTRY_VERIFY(page->player()->isPaused());
        QTest::qWait(300);

        SidePanel* panel = page->settingsPanel();
        // The panel's geometry is relative to its parent, while the grabs use the page's
        // coordinates. The open position is asked for in advance, so the same area can be measured
        // before and after the panel appears.
        const QRect panelArea(panel->parentWidget()->mapTo(page.get(), panel->geometryAt(1.0).topLeft()),
                              panel->geometryAt(1.0).size());
        // Above the control bar and the subtitles, between the two panels.
        const QRect videoArea(panelArea.right() + 40, panelArea.top() + 40, 300, 200);
        QImage blackFill(page->size(), QImage::Format_RGB32);
        blackFill.fill(Qt::black);

        const QImage before = grabShown(page.get());
        // The areas are in page coordinates and would point at the wrong pixels in a grab of
        // another size.
        QCOMPARE(before.size(), page->size());
        QVERIFY2(meanDifference(before, blackFill, videoArea) > 30, "no picture on the screen");
        page->toggleSettingsPanel();
        QTRY_COMPARE(panel->geometry(), panel->geometryAt(1.0));
        QTest::qWait(200);
        const QImage after = grabShown(page.get());
        // The panel (a dark veil over the blurred picture, and its rows) covers the video...
        QVERIFY2(meanDifference(before, after, panelArea) > 15, "the panel is not on the screen");
        // ...and the video is untouched beside it.
        QVERIFY2(meanDifference(before, after, videoArea) < 3, "the video beside the panel changed");

        // A snackbar of the window lies over the video too (its left end holds no text).
        SnackBarHost* snackBar = installSnackBarHost(page.get());
        // The check below compares a grabbed pixel with this colour, so it is passed explicitly
        // rather than left to a default.
        const QColor barColor(0x12, 0x6a, 0x3c);
        showSnackBar(u"پیام آزمایشی"_qs, barColor);
        QTRY_VERIFY(snackBar->isVisible());
        QTest::qWait(200);
        // Near the lower left corner: at a height of 720 this is the pixel (6, 712).
        const QColor shown = grabShown(page.get()).pixelColor(6, page->height() - 8);
        // Closed before the verdict, because a failed QVERIFY2 returns at once.
        closeSnackBar();
        QVERIFY2(qAbs(shown.red() - barColor.red()) + qAbs(shown.green() - barColor.green()) +
                         qAbs(shown.blue() - barColor.blue()) <
                     8,
                 qPrintable(shown.name()));
    }

    void minimisingPausesAndTheVideoStaysPausedOnReturn()
    {
        auto page = openPage({.qualities = {}, .record = film(), .address = clip(u"film-360.mkv"_qs), .dubbed = false});
        QVERIFY(page);
        // The clip must really be playing first, otherwise the pause seen below could not be put
        // down to minimising.
        QTRY_VERIFY_WITH_TIMEOUT(page->view()->renderedFrames() > 0 && page->player()->isPlaying(), 10000);
        page->showMinimized();
        QTRY_VERIFY(page->player()->isPaused());
        page->showNormal();
        // A fixed wait, since QTRY_VERIFY would pass on its first look, before a late resume could
        // show.
        QTest::qWait(500);
        QVERIFY(page->player()->isPaused());
    }

    void controlsAndCursorHideAfterThreeStillSeconds()
    {
        auto page = openPage({.qualities = {}, .record = film(), .address = clip(u"film-360.mkv"_qs), .dubbed = false});
        QVERIFY(page);
        QVERIFY(page->controlsShown());
        QElapsedTimer still;
        // Two distinct points: a move to where the pointer already is counts as no movement.
        QTest::mouseMove(page->view(), QPoint(280, 280));
        QTest::mouseMove(page->view(), QPoint(300, 300));
        // Started after the move, so it reads slightly less than the real still time: a hide after
        // exactly 3 seconds may show as 2995 ms. The limit of 2900 leaves room for that.
        still.start();
        QTRY_VERIFY_WITH_TIMEOUT(!page->controlsShown(), 8000);
        QVERIFY2(still.elapsed() >= 2900, "the controls hid before 3 seconds without movement");
        QTRY_VERIFY(page->controlBar()->isHidden()); // after the fade
        QCOMPARE(page->view()->cursor().shape(), Qt::BlankCursor);
        QTest::mouseMove(page->view(), QPoint(320, 310));
        QTRY_VERIFY(page->controlsShown());
        QVERIFY(page->controlBar()->isVisible());
        QCOMPARE(page->view()->cursor().shape(), Qt::ArrowCursor);
    }

    void fullScreenHidesAndRestoresTheTitleBar()
    {
        // The bar belongs to the test support and outlives the page, so it can still be asked
        // after page.reset().
        auto& bar = testsupport::playerToolBar();
        auto page = openPage({.qualities = {}, .record = film(), .address = clip(u"film-360.mkv"_qs), .dubbed = false});
        QVERIFY(page);
        page->toggleFullScreen();
        // The bar must change within the call, while the window's state depends on the window
        // system and is waited for.
        QVERIFY(!bar.isShow());
        QTRY_VERIFY(page->window()->isFullScreen());
        page->toggleFullScreen();
        QVERIFY(bar.isShow());
        QTRY_VERIFY(!page->window()->isFullScreen());

        // Closing the page in full screen gives the title bar back too.
        page->toggleFullScreen();
        QVERIFY(!bar.isShow());
        page.reset();
        QVERIFY(bar.isShow());
    }
};

int main(int argc, char** argv)
{
    // Set before the application and any page exist, so that code reading the environment at
    // start-up sees both.
    qputenv("TAVORA_NO_AUDIO", "1");
    qputenv("TAVORA_NO_WAKE_LOCK", "1");
    QApplication app(argc, argv);
    PostPlayerTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "post_player_test.moc"
