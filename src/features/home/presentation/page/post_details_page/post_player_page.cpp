/*
 * Plays one address or a whole season through an mpv engine and lays the controls, side panels and
 * messages over the picture. setRouteArgument fills the state and openMedia turns it into a
 * playlist or a single file, holding back addresses that isPlayableAddress rejects. Engine signals
 * and user actions change the members, and render then pushes those members out to the widgets.
 * m_playlistAddresses keeps the season's addresses as they were before that check, index for index
 * with the episodes, so a playlist position leads back to an address. An application-wide event
 * filter supplies keys and mouse moves, and a timer fades the controls out.
 */
#include "features/home/presentation/page/post_details_page/post_player_page.h"

#include "core/player/mpv_player.h"
#include "core/player/mpv_properties.h"
#include "core/player/playable_address.h"
#include "core/player/track_choice.h"
#include "core/provider/tool_bar_provider.h"
#include "core/style/app_colors.h"
#include "core/style/app_styles.h"
#include "features/home/presentation/widgets/post_details_widget/player_control_bar.h"
#include "features/home/presentation/widgets/post_details_widget/player_keys.h"
#include "features/home/presentation/widgets/post_details_widget/post_player_widget.h"
#include "features/home/presentation/widgets/post_details_widget/side_panel.h"
#include "features/home/presentation/widgets/video_panel.h"
#include "ui/mpv_view.h"
#include "widgets/app_bar.h"
#include "widgets/loading_indicator.h"

#include <QApplication>
#include <QDebug>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

using namespace tavora::app;
using namespace tavora::player;
using namespace tavora::shell;
using namespace tavora::style;
using namespace tavora::widgets;

namespace tavora::home {

namespace {

// The season as the engine gets it: an episode address it may not open becomes the empty
// address, like an episode without a link, so the positions still match the episodes.
QList<PlayerMedia> playableEntries(QList<PlayerMedia> media)
{
    // The list is taken by value, so the caller's own list keeps the original addresses that
    // refusedAt compares against.
    for (PlayerMedia& entry : media) {
        if (!isPlayableAddress(entry.uri))
            entry.uri.clear();
    }
    return media;
}

// Whether the entry at `index` had an address that the engine may not open.
bool refusedAt(const QList<PlayerMedia>& media, const QList<PlayerMedia>& playable, int index)
{
    // An episode that never had a link is empty in both lists and does not count as refused; an
    // index out of range reads as an empty entry and gives false too.
    return !media.value(index).uri.isEmpty() && playable.value(index).uri.isEmpty();
}

} // namespace

PostPlayerPage::PostPlayerPage(ToolBarProvider* toolBar, QWidget* parent)
    : QWidget(parent)
    , m_toolBar(toolBar)
{
    setLayoutDirection(Qt::RightToLeft);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, AppColors::black);
    setPalette(pal);

    // Created without a parent, so no widget frees it; the destructor deletes it by hand.
    m_player = new MpvPlayer;
    m_appBar = appBar(QString(), AppColors::black, {}, false, this);
    m_stage = new QWidget(this);
    m_stage->setMouseTracking(true);
    // The picture holds the keyboard focus while no control does, so the player's keys work
    // from the moment the page opens.
    m_stage->setFocusPolicy(Qt::ClickFocus);
    m_stage->setAccessibleName(QStringLiteral("تصویر ویدیو"));
    m_stage->installEventFilter(this);
    m_view = new MpvView(m_player, m_stage);
    m_spinner = new LoadingIndicator(AppColors::white, 12, m_stage);
    m_message = VideoPanel::makeMessageLabel(m_stage);

    m_controls = new PlayerControlBar(m_player,
                                      {.onSettings = [this] { toggleSettingsPanel(); },
                                       .onPrevious = [this] { previous(); },
                                       .onBack5 = [this] { back5(); },
                                       .onForward5 = [this] { forward5(); },
                                       .onNext = [this] { next(); },
                                       .onQuality = [this] { toggleQualityPanel(); },
                                       .onFullScreen = [this] { toggleFullScreen(); }},
                                      m_stage);
    m_controlsOpacity = new QGraphicsOpacityEffect(m_controls);
    m_controlsOpacity->setOpacity(1.0);
    m_controls->setGraphicsEffect(m_controlsOpacity);
    m_fade.setDuration(fadeMs);
    connect(&m_fade, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { m_controlsOpacity->setOpacity(value.toReal()); });
    // Runs after a fade in as well as a fade out, so the flag decides. A fade cut short by stop()
    // does not emit finished, and a reversed fade therefore hides nothing.
    connect(&m_fade, &QVariantAnimation::finished, this, [this] {
        if (!m_controlsShown)
            m_controls->hide();
    });

    auto backdrop = [this](const QRect& area) {
        // The area is in logical pixels but the grabbed frame is in device pixels: at a ratio of
        // 2, an area at (10, 20) of 100 x 50 is cut from (20, 40) as 200 x 100.
        const qreal dpr = m_view->devicePixelRatioF();
        const QImage frame = m_view->grabVideo();
        const QRect source(QPointF(area.topLeft() * dpr).toPoint(), QSizeF(area.size() * dpr).toSize());
        return frame.copy(source.intersected(frame.rect()));
    };
    m_settingsPanel = new SidePanel(SidePanel::Edge::left, m_stage);
    m_settingsPanel->setBackdropSource(backdrop);
    m_qualityPanel = new SidePanel(SidePanel::Edge::right, m_stage);
    m_qualityPanel->setBackdropSource(backdrop);
    m_keyHelp = new PlayerKeyHelpOverlay(m_stage);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_appBar);
    column->addWidget(m_stage, 1);

    m_hideTimer.setSingleShot(true);
    // A coarse timer may fire up to 5 % early; the controls stay for the full 3 seconds.
    m_hideTimer.setTimerType(Qt::PreciseTimer);
    m_hideTimer.setInterval(hideControlsMs);
    connect(&m_hideTimer, &QTimer::timeout, this, [this] { setControlsShown(false); });
    // Events go to the child widget under the pointer or with the focus, not to the page, so the
    // filter sits on the application to see them all before their targets do.
    qApp->installEventFilter(this);

    connect(m_player, &MpvPlayer::bufferingChanged, this, [this](bool buffering) {
        if (buffering == m_buffering)
            return;
        m_buffering = buffering;
        m_spinner->setVisible(m_buffering);
    });
    connect(m_player, &MpvPlayer::tracksChanged, this, &PostPlayerPage::onTracksChanged);
    connect(m_player, &MpvPlayer::playlistPosChanged, this, &PostPlayerPage::onPlaylistPos);
    connect(m_player, &MpvPlayer::playlistChanged, this, &PostPlayerPage::render);
    // A message stays up until some file really loads, for instance after moving from a refused
    // episode to a playable one.
    connect(m_player, &MpvPlayer::fileLoaded, m_message, &QWidget::hide);
    // An address the engine cannot open is the engine's to show; a back end that is not there
    // (no video module, or one that cannot start) gets the page's own message.
    connect(m_player, &MpvPlayer::loadFailed, this, [this] {
        if (!m_player->isValid())
            showMessage(VideoPanel::engineFailedText());
    });

    render();
}

// The event filter goes first, so no event reaches a page that is half torn down. The tool bar and
// the window outlive the page and are put back if it ends in full screen; a page that is its own
// window is not resized.
PostPlayerPage::~PostPlayerPage()
{
    qApp->removeEventFilter(this);
    m_hideTimer.stop();
    if (m_fullScreen) {
        if (ToolBarProvider* bar = toolBar())
            bar->setIsShow(true);
        if (window() != this)
            window()->showNormal();
    }
    // The view lets go of the engine's renderer first, then the engine stops and is freed.
    delete m_view;
    m_view = nullptr;
    // As a child of m_stage the view would otherwise live on until the QWidget destructor frees
    // the children, which is after this delete.
    delete m_player;
    m_player = nullptr;
}

// An argument that cannot be read leaves the page's state untouched. Otherwise the state is filled
// first, because both render and openMedia read it.
void PostPlayerPage::setRouteArgument(const QVariant& argument)
{
    const std::optional<PostPlayerArguments> args = PostPlayerArguments::fromRouteArgument(argument);
    if (!args) {
        qWarning("player: the route argument is not a player argument; nothing to play");
        return;
    }
    m_qualities = args->qualities;
    m_record = args->record;
    m_currentAddress = args->address;
    m_dubbed = args->dubbed;
    render();
    m_stage->setFocus(Qt::OtherFocusReason);

    // Set before openMedia, so that the first file is already opened with these cache values.
    setStreamingProperties();
    // Only a series fills in the season index; without one openMedia takes its single-address
    // path.
    if (m_record && m_record->post_type == QLatin1String("series")) {
        m_seasonIndex = args->seasonIndex;
        m_episodeIndex = args->episodeIndex;
        m_label = args->label;
    }
    openMedia();
}

void PostPlayerPage::setStreamingProperties()
{
    m_player->setProperty(QString::fromLatin1(MpvNames::cache), QStringLiteral("yes"));
    m_player->setProperty(QString::fromLatin1(MpvNames::cacheSecs), QStringLiteral("30"));
    m_player->setProperty(QString::fromLatin1(MpvNames::demuxerDonateBuffer), QStringLiteral("yes"));
    m_player->setProperty(QString::fromLatin1(MpvNames::forceSeekable), QStringLiteral("yes"));
    m_player->setProperty(QString::fromLatin1(MpvNames::demuxerSeekableCache), QStringLiteral("auto"));
}

// Tries the season first and falls back to the single address when there is no season or it has no
// entries.
void PostPlayerPage::openMedia()
{
    if (m_seasonIndex) {
        const int episode = m_episodeIndex.value_or(0);
        const QList<PlayerMedia> media = seasonMedia(*m_record, *m_seasonIndex, m_dubbed, m_label);
        if (!media.isEmpty()) {
            // Keeps a requested episode inside the season: in a list of 12 entries, index 15
            // becomes 11. The list is not empty here, so the upper bound is at least 0.
            m_episodeIndex = qBound(0, episode, int(media.size()) - 1);
            m_qualities = seriesQualityList(*m_record, *m_seasonIndex, *m_episodeIndex, m_dubbed);
            m_playlistAddresses.clear();
            for (const PlayerMedia& entry : media)
                m_playlistAddresses << entry.uri;
            // The original addresses were stored above; only this copy with blanked entries goes
            // to the engine.
            const QList<PlayerMedia> playable = playableEntries(media);
            if (refusedAt(media, playable, *m_episodeIndex))
                showRefusal();
            // Opened even when the starting episode was refused, so previous and next can still
            // reach the other episodes.
            m_player->openPlaylist(playable, *m_episodeIndex);
            render();
            return;
        }
        // Clearing the index makes isSeasonPlaylist false, so previous, next and selectQuality
        // treat what follows as a single video.
        m_seasonIndex.reset();
    }
    m_playlistAddresses = {m_currentAddress};
    if (!isPlayableAddress(m_currentAddress)) {
        showRefusal();
        return;
    }
    m_player->open({m_currentAddress, {}});
}

// Stops the engine first; otherwise the video that was playing would run on behind the message.
void PostPlayerPage::showRefusal()
{
    m_player->stop();
    showMessage(VideoPanel::videoFailedText());
}

void PostPlayerPage::showMessage(const QString& text)
{
    m_message->setText(text);
    m_message->show();
    m_message->raise();
}

QString PostPlayerPage::message() const
{
    // Asks for visibility relative to the stage, so the answer is also right while the page itself
    // is not on screen.
    return m_message->isVisibleTo(m_stage) ? m_message->text() : QString();
}

// The guard for code that dereferences m_record, m_seasonIndex or m_episodeIndex: when it is true,
// all three are set.
bool PostPlayerPage::isSeasonPlaylist() const
{
    return m_record && m_seasonIndex && m_episodeIndex && !m_playlistAddresses.isEmpty();
}

// Applies the automatic choice to the engine directly instead of through chooseAudio and
// chooseSubtitle, so the page renders once at the end. A side that chooseTracks leaves empty keeps
// its current track.
void PostPlayerPage::onTracksChanged(const PlayerTracks& tracks)
{
    const AutoTrackChoice choice = chooseTracks(tracks, m_dubbed, m_subtitleChoice.has_value());
    if (choice.audio) {
        m_audioChoice = choice.audio;
        m_player->setAudioTrack(*choice.audio);
    }
    if (choice.subtitle) {
        m_subtitleChoice = choice.subtitle;
        m_player->setSubtitleTrack(*choice.subtitle);
    }
    render();
}

void PostPlayerPage::onPlaylistPos(int index)
{
    // The index of the current episode is ignored, so a position report for a jump that previous
    // or next has already followed changes nothing. The range check covers a negative position.
    if (!isSeasonPlaylist() || index < 0 || index >= m_playlistAddresses.size() || index == *m_episodeIndex)
        return;
    followEpisode(index);
}

// Moves only the page's state (episode, address and quality list) and never tells the engine. The
// caller must have checked isSeasonPlaylist, since the record and the season are dereferenced
// here.
void PostPlayerPage::followEpisode(int index)
{
    m_episodeIndex = index;
    m_currentAddress = m_playlistAddresses.value(index);
    m_qualities = seriesQualityList(*m_record, *m_seasonIndex, index, m_dubbed);
    render();
}

void PostPlayerPage::previous()
{
    // The order matters: the episode index may be read only once isSeasonPlaylist has confirmed
    // that it is set.
    if (!isSeasonPlaylist() || *m_episodeIndex <= 0)
        return;
    const int index = *m_episodeIndex - 1;
    m_player->jump(index);
    followEpisode(index);
}

void PostPlayerPage::next()
{
    // With 8 episodes the last index is 7, and 7 >= 8 - 1 stops there; the season does not wrap
    // round to its start.
    if (!isSeasonPlaylist() || *m_episodeIndex >= episodeCount(*m_record, *m_seasonIndex) - 1)
        return;
    const int index = *m_episodeIndex + 1;
    m_player->jump(index);
    followEpisode(index);
}

void PostPlayerPage::back5()
{
    m_player->seek(qMax(0.0, m_player->position() - 5));
}

void PostPlayerPage::forward5()
{
    // At 98 of 100 seconds the target is 103 and is cut to 100. While the duration is still 0 the
    // target goes through uncut.
    const double target = m_player->position() + 5;
    const double duration = m_player->duration();
    m_player->seek(duration > 0 && target > duration ? duration : target);
}

void PostPlayerPage::toggleFullScreen()
{
    // The flag flips before anything else, as the branches and the final render all read the new
    // value. The tool bar may be missing, so it is checked in both directions.
    m_fullScreen = !m_fullScreen;
    ToolBarProvider* bar = toolBar();
    if (m_fullScreen) {
        if (bar)
            bar->setIsShow(false);
        m_appBar->hide();
        window()->showFullScreen();
    } else {
        if (bar)
            bar->setIsShow(true);
        m_appBar->show();
        window()->showNormal();
    }
    render();
}

void PostPlayerPage::toggleQualityPanel()
{
    // Only the flag changes here; render hands it to the panel, which is why leave() can test the
    // flag to see what is open.
    m_qualityPanelOpen = !m_qualityPanelOpen;
    render();
}

void PostPlayerPage::toggleSettingsPanel()
{
    m_settingsPanelOpen = !m_settingsPanelOpen;
    render();
}

// Switches quality without losing the place: the address, and for a season the label too, are
// replaced, and playback is opened again at the position reached so far.
void PostPlayerPage::selectQuality(const QString& address, const QString& label)
{
    m_currentAddress = address;
    m_qualityPanelOpen = false;
    render();
    // Read before anything is opened again, because afterwards the engine's position belongs to
    // the new file.
    const double position = m_player->position();
    if (isSeasonPlaylist() && !(m_record->post_type == QLatin1String("movies"))) {
        m_label = label;
        m_qualities = seriesQualityList(*m_record, *m_seasonIndex, *m_episodeIndex, m_dubbed);
        // The playlist holds one address per episode, so a new quality means building the whole
        // season again, with the chosen address and the position passed along.
        const QList<PlayerMedia> media = seasonMedia(*m_record, *m_seasonIndex, m_dubbed, label, address, position);
        m_playlistAddresses.clear();
        for (const PlayerMedia& entry : media)
            m_playlistAddresses << entry.uri;
        const QList<PlayerMedia> playable = playableEntries(media);
        if (refusedAt(media, playable, *m_episodeIndex))
            showRefusal();
        m_player->openPlaylist(playable, *m_episodeIndex);
    } else {
        m_playlistAddresses = {address};
        if (isPlayableAddress(address))
            m_player->open({address, position});
        else
            showRefusal();
    }
    // The first render closed the panel at once; this one shows the quality list that was rebuilt
    // since then.
    render();
}

// The choice is kept in the page as well as sent to the engine, since nextAudioTrack counts on
// from it and the settings panel shows it.
void PostPlayerPage::chooseAudio(const PlayerTrack& track)
{
    m_audioChoice = track;
    render();
    m_player->setAudioTrack(track);
}

void PostPlayerPage::chooseSubtitle(const PlayerTrack& track)
{
    m_subtitleChoice = track;
    render();
    m_player->setSubtitleTrack(track);
}

// This setter and the three after it only store a value; render passes all four to the view
// together as one subtitle style.
void PostPlayerPage::setSubtitleColor(const QColor& color)
{
    m_subtitleColor = color;
    render();
}

void PostPlayerPage::setSubtitleSize(int size)
{
    m_subtitleSize = size;
    render();
}

void PostPlayerPage::setSubtitleOpacity(qreal opacity)
{
    m_subtitleOpacity = opacity;
    render();
}

void PostPlayerPage::setSubtitleFont(SubtitleFontEnum font)
{
    m_subtitleFont = font;
    render();
}

// Copies the members to the widgets and changes none of them, so it can be called after any change
// and as often as needed. It needs every widget and the player to exist, which is why the
// constructor calls it last.
void PostPlayerPage::render()
{
    m_appBar->setTitle(m_record ? m_record->title.value_or(QString()) : QString());
    m_spinner->setVisible(m_buffering);
    // A single video or a season of one entry has nowhere to go, so the previous and next buttons
    // appear from two entries up.
    m_controls->setPlaylistButtonsShown(m_player->playlist().size() >= 2);
    m_controls->setFullScreen(m_fullScreen);
    m_view->setSubtitleStyle({m_subtitleColor, m_subtitleSize, m_subtitleOpacity, fontFamily(m_subtitleFont)});
    PostPlayerWidget::setQualityWidget(
        m_qualityPanel, m_qualities, m_currentAddress, m_qualityPanelOpen, [this] { toggleQualityPanel(); },
        [this](const QString& address, const QString& label) { selectQuality(address, label); });
    PostPlayerWidget::settingWidget(m_settingsPanel,
                                    {.isOpen = m_settingsPanelOpen,
                                     .onClose = [this] { toggleSettingsPanel(); },
                                     .player = m_player,
                                     .audioChoice = m_audioChoice,
                                     .onAudio = [this](const PlayerTrack& track) { chooseAudio(track); },
                                     .subtitleChoice = m_subtitleChoice,
                                     .backgroundOpacity = m_subtitleOpacity,
                                     .onSubtitle = [this](const PlayerTrack& track) { chooseSubtitle(track); },
                                     .fontColor = m_subtitleColor,
                                     .onColor = [this](const QColor& color) { setSubtitleColor(color); },
                                     .fontSize = m_subtitleSize,
                                     .onSize = [this](int size) { setSubtitleSize(size); },
                                     .onOpacity = [this](qreal opacity) { setSubtitleOpacity(opacity); },
                                     .font = m_subtitleFont,
                                     .onFont = [this](SubtitleFontEnum font) { setSubtitleFont(font); }});
}

// Each call starts the timer over, so the countdown runs from the last movement. handleKey calls
// it too, which makes a key press count like a mouse move.
void PostPlayerPage::onMouseMoved()
{
    if (!m_controlsShown)
        setControlsShown(true);
    m_hideTimer.start();
}

void PostPlayerPage::setControlsShown(bool shown)
{
    if (shown == m_controlsShown)
        return;
    m_controlsShown = shown;
    m_stage->setCursor(shown ? Qt::ArrowCursor : Qt::BlankCursor);
    // A fade in needs the bar visible from its start, while a fade out leaves hiding to the
    // handler that runs when the fade has finished.
    if (shown)
        m_controls->show();
    m_fade.stop();
    // Starts from the opacity reached so far: a fade out interrupted at 0.4 turns back from 0.4 to
    // 1.0 without a jump.
    m_fade.setStartValue(m_controlsOpacity->opacity());
    m_fade.setEndValue(shown ? 1.0 : 0.0);
    m_fade.start();
}

bool PostPlayerPage::eventFilter(QObject* watched, QEvent* event)
{
    // An application filter also sees objects that are not widgets, so the type check has to come
    // before the cast. Moves over the controls and panels count as well, because those are
    // children of the stage.
    if (event->type() == QEvent::MouseMove && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget == m_stage || m_stage->isAncestorOf(widget))
            onMouseMoved();
    } else if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        // Keys pressed in other windows or elsewhere in the application are left alone. Returning
        // true keeps a used key from also acting on the focused control.
        if ((widget == this || isAncestorOf(widget)) && handleKey(static_cast<QKeyEvent*>(event)))
            return true;
    } else if (event->type() == QEvent::MouseButtonDblClick && watched->isWidgetType()) {
        // A double click on the picture (not on the controls or a panel) flips full screen.
        auto* widget = static_cast<QWidget*>(watched);
        if (widget == m_stage || widget == m_view || m_view->isAncestorOf(widget)) {
            toggleFullScreen();
            return true;
        }
    } else if (watched == m_stage && event->type() == QEvent::Resize) {
        // The stage can change height while the page keeps its size, as when toggleFullScreen
        // hides the app bar, and resizeEvent alone would miss that.
        layoutStage();
    }
    return QWidget::eventFilter(watched, event);
}

void PostPlayerPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutStage();
}

// The stage has no layout because its children overlap, so they are placed by hand here.
void PostPlayerPage::layoutStage()
{
    const QRect area = m_stage->rect();
    m_view->setGeometry(area);
    const QSize spin = m_spinner->sizeHint();
    m_spinner->setGeometry(QRect(area.center() - QPoint(spin.width() / 2, spin.height() / 2), spin));
    m_message->setGeometry(area.adjusted(24, 0, -24, 0));
    const int h = m_controls->height();
    // The bar keeps its own height and spans the bottom edge: in an area 600 high, a bar of 80
    // starts at y = 520.
    m_controls->setGeometry(0, area.height() - h, area.width(), h);
    // Each raise puts its widget above those raised before, so the order of the calls is the
    // stacking order: controls, spinner, message, settings, quality, and the key help on top.
    m_controls->raise();
    m_spinner->raise();
    m_message->raise();
    m_settingsPanel->raise();
    m_qualityPanel->raise();
    const QSize help = m_keyHelp->sizeHint();
    m_keyHelp->setGeometry(QRect(area.center() - QPoint(help.width() / 2, help.height() / 2), help));
    m_keyHelp->raise();
}

} // namespace tavora::home
