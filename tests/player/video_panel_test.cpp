// The listing pages' video panel against the real libmpv under Xvfb, playing the generated
// clips from the stand-in service's plain media port.
#include "core/player/mpv_player.h"
#include "core/style/app_styles.h"
#include "features/home/presentation/widgets/post_details_widget/player_control_bar.h"
#include "features/home/presentation/widgets/post_details_widget/player_controls.h"
#include "features/home/presentation/widgets/video_panel.h"
#include "support/dev_service.h"
#include "ui/mpv_view.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QThreadPool>

#include <memory>

using namespace tavora::home;
using namespace tavora::player;
using namespace tavora::shell;
using namespace tavora::style;

// Puts a VideoPanel on the screen, gives it an address and operates it as a viewer would, with
// clicks on the picture and the control bar and the Escape key, then reads back the engine's
// state, the layout or the message. showPanel hands over an exposed window and advancesFrom tells
// running playback from a position that merely changed. The media service is a member started in
// initTestCase, which has to come before any use of clip, also in the _data slots. Kind is made a
// metatype because the test tables store it in a column.
Q_DECLARE_METATYPE(VideoPanel::Kind)

namespace {

// Returns null when the window never gets exposed, as frames can only be expected from a window
// that is on screen; callers check for it first.
std::unique_ptr<VideoPanel> showPanel(VideoPanel::Kind kind)
{
    auto panel = std::make_unique<VideoPanel>(kind);
    panel->resize(kind == VideoPanel::Kind::youtube ? QSize(640, 360) : QSize(400, 800));
    panel->show();
    if (!QTest::qWaitForWindowExposed(panel.get()))
        return nullptr;
    return panel;
}

// Playing: the position moves past `from` without anyone asking it to.
bool advancesFrom(MpvPlayer* player, double from)
{
    // Both conditions count: with from = 2 the position must pass 2.3, more than a late update
    // after a pause would explain, and the player must say it is playing.
    return QTest::qWaitFor([&] { return player->position() > from + 0.3 && player->isPlaying(); }, 15000);
}

} // namespace

class VideoPanelTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // The fonts come before the first panel, so the controls are measured and laid out with
        // them.
        registerAppFonts();
        QVERIFY2(m_service.start(), qPrintable(m_service.errorString()));
    }

    // The YouTube panel takes only https addresses, and the local clips are served over http:
    // playback is checked on the standard panel.
    void startsByItselfAndATapPausesAndPlays_data()
    {
        QTest::addColumn<VideoPanel::Kind>("kind");
        QTest::newRow("standard") << VideoPanel::Kind::standard;
    }
    void startsByItselfAndATapPausesAndPlays()
    {
        QFETCH(VideoPanel::Kind, kind);
        auto panel = showPanel(kind);
        QVERIFY(panel);
        const QString address = clip(u"/film-360.mkv"_qs);
        kind == VideoPanel::Kind::youtube ? panel->openYoutube(address) : panel->openVideo(address);
        QVERIFY(advancesFrom(panel->player(), 0));
        QTRY_VERIFY(panel->view()->renderedFrames() > 0);
        QVERIFY(panel->message().isEmpty());

        const QPoint middle = panel->view()->rect().center();
        QTest::mouseClick(panel->view(), Qt::LeftButton, {}, middle);
        QTRY_VERIFY(panel->player()->isPaused());
        // The position may still move a little while the pause takes hold. The first wait lets it
        // settle, the second shows that it then stands still.
        QTest::qWait(400);
        const double stoppedAt = panel->player()->position();
        QTest::qWait(400);
        QCOMPARE(panel->player()->position(), stoppedAt);

        QTest::mouseClick(panel->view(), Qt::LeftButton, {}, middle);
        // Measured from the pause position, so starting over from 0 would not pass until playback
        // had got beyond it again.
        QVERIFY(advancesFrom(panel->player(), stoppedAt));
    }

    void onlyTheYoutubePlayerHandsAddressesToYtdlWithEnglishCaptions()
    {
        // Neither panel in this test is shown or given an address: the options must be in place
        // from construction.
        VideoPanel youtube(VideoPanel::Kind::youtube);
        QCOMPARE(youtube.player()->propertyString(u"ytdl"_qs), u"yes"_qs);
        const QString raw = youtube.player()->propertyString(u"ytdl-raw-options"_qs);
        // Split at the commas, so only the exact entry counts; a longer value such as
        // "sub-langs=en-US" would not match. The automatic captions option below is accepted with
        // any value.
        QVERIFY2(raw.split(u',').contains(u"sub-langs=en"_qs), qPrintable(raw));
        QVERIFY2(raw.contains(u"write-auto-subs="_qs), qPrintable(raw));
        QCOMPARE(youtube.player()->propertyString(u"slang"_qs), u"en"_qs);
        QVERIFY(youtube.controls() == nullptr);
        // The picture keeps 16:9, so 1600 * 9 / 16 = 900.
        QCOMPARE(youtube.heightForWidth(1600), 900);

        VideoPanel standard(VideoPanel::Kind::standard);
        QCOMPARE(standard.player()->propertyString(u"ytdl"_qs), u"no"_qs);
        QVERIFY(standard.controls() != nullptr);
        // isHidden() and not !isVisible(): in a panel that was never shown no child is visible,
        // and only isHidden() tells the buttons hidden on purpose from the rest.
        QVERIFY(standard.controls()->settingsButton()->isHidden());
        QVERIFY(standard.controls()->qualityButton()->isHidden());
        QVERIFY(!standard.controls()->fullScreenButton()->isHidden());
    }

    void controlsSeekPauseAndSetTheVolume()
    {
        auto panel = showPanel(VideoPanel::Kind::standard);
        QVERIFY(panel);
        panel->openVideo(clip(u"/film-720.mkv"_qs));
        QVERIFY(advancesFrom(panel->player(), 0));
        PlayerControlBar* controls = panel->controls();
        // The label ends with the clip's length, so this also waits until the duration used for
        // the seek target is known.
        QTRY_VERIFY(controls->positionLabel()->text().endsWith(u"0:12"_qs));

        // A click at three quarters of the seek bar goes to three quarters of the clip.
        PlayerSeekBar* seek = controls->seekBar();
        // The bar has 6 pixels of margin at either end. A width of 212 leaves 200 to seek in, so
        // three quarters is 6 + 150 = 156.
        QTest::mouseClick(seek, Qt::LeftButton, {}, QPoint(6 + (seek->width() - 12) * 3 / 4, seek->height() / 2));
        const double target = panel->player()->duration() * 0.75;
        // Playback goes on during the seek, hence the tolerance of a second around the target,
        // which is 9 for a clip of 12 seconds.
        QTRY_VERIFY2(qAbs(panel->player()->position() - target) < 1.0,
                     qPrintable(QString::number(panel->player()->position())));

        QTest::mouseClick(controls->playPauseButton(), Qt::LeftButton);
        QTRY_VERIFY(panel->player()->isPaused());
        QTest::mouseClick(controls->playPauseButton(), Qt::LeftButton);
        QTRY_VERIFY(!panel->player()->isPaused());

        QTest::mouseClick(controls->volumeButton(), Qt::LeftButton);
        QTRY_VERIFY(panel->player()->isMuted());
        QTest::mouseClick(controls->volumeButton(), Qt::LeftButton);
        QTRY_VERIFY(!panel->player()->isMuted());
    }

    // The two widths lie on either side of the point where the bar gives up its volume slider to
    // make room.
    void aNarrowBarKeepsItsControlsApart_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("sliderShown");
        QTest::newRow("blog panel") << 248 << false;
        QTest::newRow("wide") << 640 << true;
    }
    void aNarrowBarKeepsItsControlsApart()
    {
        QFETCH(int, width);
        QFETCH(bool, sliderShown);
        auto panel = showPanel(VideoPanel::Kind::standard);
        QVERIFY(panel);
        panel->openVideo(clip(u"/film-720.mkv"_qs));
        PlayerControlBar* controls = panel->controls();
        // The label must hold its full text before anything is measured, since an empty one would
        // take less room.
        QTRY_VERIFY(controls->positionLabel()->text().endsWith(u"0:12"_qs));
        panel->resize(width, 2 * width);
        // The bar has to have taken the new width first; otherwise the old layout would be
        // checked.
        QTRY_COMPARE(controls->width(), width);
        QTRY_COMPARE(controls->volumeSlider()->isVisible(), sliderShown);

        // Every shown control of the lower row sits inside the bar, apart from the others.
        QList<QWidget*> row{controls->volumeButton(), controls->volumeSlider(), controls->positionLabel(),
                            controls->playPauseButton(), controls->fullScreenButton()};
        // Hidden controls keep a geometry that the layout no longer looks after, so they could
        // seem to overlap the shown ones.
        row.removeIf([](QWidget* w) { return !w->isVisible(); });
        for (qsizetype i = 0; i < row.size(); ++i) {
            // Mapped into the bar's coordinates, so that controls with different parents can be
            // compared.
            const QRect a(row[i]->mapTo(controls, QPoint(0, 0)), row[i]->size());
            QVERIFY2(controls->rect().contains(a), row[i]->metaObject()->className());
            // Starting at i + 1 takes each pair once: four shown controls make 6 pairs, five make
            // 10. Controls that merely touch do not intersect. The numbers in the message are
            // positions in the filtered row.
            for (qsizetype j = i + 1; j < row.size(); ++j) {
                const QRect b(row[j]->mapTo(controls, QPoint(0, 0)), row[j]->size());
                QVERIFY2(!a.intersects(b), qPrintable(u"%1 and %2"_qs.arg(i).arg(j)));
            }
        }
    }

    void fullScreenMovesThePictureOutAndBack()
    {
        auto panel = showPanel(VideoPanel::Kind::standard);
        QVERIFY(panel);
        panel->openVideo(clip(u"/film-360.mkv"_qs));
        QVERIFY(advancesFrom(panel->player(), 0));

        QTest::mouseClick(panel->controls()->fullScreenButton(), Qt::LeftButton);
        QVERIFY(panel->isFullScreen());
        // Going full screen moves the view into another top-level window, so the stage is found
        // through the view.
        QWidget* stage = panel->view()->window();
        QVERIFY(stage != panel.get());
        QTRY_VERIFY(stage->isFullScreen());
        // The view renders again in its new window (a new GL context and render context).
        const int before = panel->view()->renderedFrames();
        // More than five new frames show that drawing goes on; a single one could be left over
        // from the move.
        QTRY_VERIFY_WITH_TIMEOUT(panel->view()->renderedFrames() > before + 5, 10000);

        // The key goes to the stage, the window that has the view now. After it the view is back
        // in the panel, and the test no longer touches the stage.
        QTest::keyClick(stage, Qt::Key_Escape);
        QVERIFY(!panel->isFullScreen());
        QCOMPARE(panel->view()->window(), panel.get());
        const int back = panel->view()->renderedFrames();
        QTRY_VERIFY_WITH_TIMEOUT(panel->view()->renderedFrames() > back + 5, 10000);
    }

    // The second row destroys the panel while its view sits in another window, which the panel
    // must take down as well.
    void destroyingWhilePlayingFreesTheEngine_data()
    {
        QTest::addColumn<VideoPanel::Kind>("kind");
        QTest::addColumn<bool>("fullScreen");
        QTest::newRow("standard") << VideoPanel::Kind::standard << false;
        QTest::newRow("standard, full screen") << VideoPanel::Kind::standard << true;
    }

    void destroyingWhilePlayingFreesTheEngine()
    {
        QFETCH(VideoPanel::Kind, kind);
        QFETCH(bool, fullScreen);
        auto panel = showPanel(kind);
        QVERIFY(panel);
        panel->openVideo(clip(u"/film-1080.mkv"_qs));
        QVERIFY(advancesFrom(panel->player(), 0));
        if (fullScreen)
            panel->toggleFullScreen();
        // A QPointer turns null when its object is destroyed, so both can still be asked once the
        // panel is gone.
        QPointer<MpvPlayer> player = panel->player();
        QPointer<MpvView> view = panel->view();
        panel.reset();
        // The player object must be gone when the panel's destructor returns; only the engine
        // behind it may take longer.
        QVERIFY(!player);
        QVERIFY(!view); // also when it was in a window of its own
        // The engine is stopped and freed in the background, promptly.
        QVERIFY(QThreadPool::globalInstance()->waitForDone(10000));
        QCoreApplication::processEvents(); // nothing queued for the dead panel may fire
    }

    void anAddressThatCannotBeOpenedSaysSo_data()
    {
        QTest::addColumn<VideoPanel::Kind>("kind");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("message");
        // The address needs the running service. Qt Test calls this slot after initTestCase, so
        // the media port is known.
        const QString missing = clip(u"/missing.mkv"_qs);
        QTest::newRow("standard, missing file")
            << VideoPanel::Kind::standard << missing << VideoPanel::videoFailedText();
        QTest::newRow("standard, no address")
            << VideoPanel::Kind::standard << QString() << VideoPanel::videoFailedText();
        QTest::newRow("youtube, no link") << VideoPanel::Kind::youtube << QString() << VideoPanel::youtubeFailedText();
        // A plain-http link never reaches yt-dlp.
        QTest::newRow("youtube, plain http") << VideoPanel::Kind::youtube << missing << VideoPanel::youtubeFailedText();
    }

    void anAddressThatCannotBeOpenedSaysSo()
    {
        QFETCH(VideoPanel::Kind, kind);
        QFETCH(QString, address);
        QFETCH(QString, message);
        auto panel = showPanel(kind);
        QVERIFY(panel);
        kind == VideoPanel::Kind::youtube ? panel->openYoutube(address) : panel->openVideo(address);
        // An address refused outright can show its message at once, but a missing file is only
        // known after the request has failed, hence the long limit.
        QTRY_COMPARE_WITH_TIMEOUT(panel->message(), message, 30000);
        QVERIFY(!panel->player()->isPlaying());

        // A good address afterwards plays and the message goes away (the local clips are http,
        // which only the standard panel takes).
        if (kind == VideoPanel::Kind::youtube)
            return;
        // The same panel is used again: a failure must not leave it unable to open the next
        // address.
        panel->openVideo(clip(u"/film-360.mkv"_qs));
        QVERIFY(advancesFrom(panel->player(), 0));
        QVERIFY(panel->message().isEmpty());
    }

private:
    // Expects the path with its leading slash, as in "/film-360.mkv".
    QString clip(const QString& path) const { return m_service.mediaUrl(path).toString(); }

    // Lives as long as the test object, which main creates after the QApplication and which is
    // therefore destroyed before it.
    testsupport::DevService m_service;
};

int main(int argc, char** argv)
{
    // Set before the first panel creates its player, so that the settings are there from the
    // start.
    qputenv("TAVORA_NO_AUDIO", "1");
    qputenv("TAVORA_NO_WAKE_LOCK", "1");
    QApplication app(argc, argv);
    VideoPanelTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "video_panel_test.moc"
