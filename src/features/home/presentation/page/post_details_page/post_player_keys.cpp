// The player page's keyboard: the key table of player_keys.h applied to the page.

#include "core/player/mpv_player.h"
#include "features/home/presentation/page/post_details_page/post_player_page.h"
#include "features/home/presentation/widgets/post_details_widget/player_keys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>

using namespace tavora::player;

namespace tavora::home {

namespace {

// The track after `current` in `tracks`, wrapping round; with `withNone` the "no" track sits
// before the first one, so the cycle passes through "none".
PlayerTrack trackAfter(const QList<PlayerTrack>& tracks, const std::optional<PlayerTrack>& current, bool withNone)
{
    // With tracks [A, B] and `withNone` the cycle is [no, A, B]; a current B sits at 2, and (2 +
    // 1) % 3 = 0 gives the "no" track.
    QList<PlayerTrack> cycle;
    if (withNone)
        cycle << PlayerTrack::noTrack();
    cycle << tracks;
    // Reached only without `withNone`, which would have put one entry in; returning here also
    // keeps the modulo below from dividing by zero.
    if (cycle.isEmpty())
        return PlayerTrack::autoTrack();
    // No current track, or one that is no longer in the list, gives -1, so the step by one lands
    // on entry 0.
    const qsizetype at = current ? cycle.indexOf(*current) : -1;
    return cycle.value((at + 1) % cycle.size());
}

} // namespace

// Returns true only when the key was used up; eventFilter then stops the event, while false lets
// the focused widget have it.
bool PostPlayerPage::handleKey(QKeyEvent* event)
{
    const std::optional<PlayerKeyAction> action = playerKeyAction(event->key(), event->modifiers());
    if (!action)
        return false;
    // Space on a focused button presses that button, as everywhere else.
    if (event->key() == Qt::Key_Space && qobject_cast<QAbstractButton*>(QApplication::focusWidget()))
        return false;
    switch (*action) {
    case PlayerKeyAction::togglePause:
        m_player->playOrPause();
        break;
    case PlayerKeyAction::back10:
        m_player->seek(qMax(0.0, m_player->position() - playerSeekStep));
        break;
    case PlayerKeyAction::forward10: {
        // A duration of zero or less counts as not known, and the target is then passed on without
        // an upper limit.
        const double target = m_player->position() + playerSeekStep;
        const double duration = m_player->duration();
        m_player->seek(duration > 0 && target > duration ? duration : target);
        break;
    }
    case PlayerKeyAction::volumeUp:
        m_player->setVolume(qMin(100.0, m_player->volume() + playerVolumeStep));
        break;
    case PlayerKeyAction::volumeDown:
        m_player->setVolume(qMax(0.0, m_player->volume() - playerVolumeStep));
        break;
    case PlayerKeyAction::toggleMute:
        m_player->setMute(!m_player->isMuted());
        break;
    case PlayerKeyAction::fullScreen:
        toggleFullScreen();
        break;
    case PlayerKeyAction::nextSubtitle:
        nextSubtitleTrack();
        break;
    case PlayerKeyAction::nextAudio:
        nextAudioTrack();
        break;
    case PlayerKeyAction::nextEpisode:
        next();
        break;
    case PlayerKeyAction::leave:
        // With nothing left to close the key is not consumed, and the controls are not brought up
        // for it either.
        if (!leave())
            return false;
        break;
    case PlayerKeyAction::toggleHelp:
        toggleKeyHelp();
        break;
    }
    // The control bar shows while keys are used, and hides 3 seconds after the last one.
    onMouseMoved();
    return true;
}

void PostPlayerPage::nextSubtitleTrack()
{
    // The "no" track is part of the cycle, so repeated presses can also switch subtitles off.
    chooseSubtitle(trackAfter(m_player->tracks().subtitle, m_subtitleChoice, true));
}

void PostPlayerPage::nextAudioTrack()
{
    // Without this return an empty list would make trackAfter answer with the auto track, and
    // chooseAudio would store that as the user's choice.
    if (m_player->tracks().audio.isEmpty())
        return;
    chooseAudio(trackAfter(m_player->tracks().audio, m_audioChoice, false));
}

void PostPlayerPage::toggleKeyHelp()
{
    m_keyHelp->setVisible(!m_keyHelp->isVisible());
    if (m_keyHelp->isVisible())
        m_keyHelp->raise();
}

// Closes one layer per call, in a fixed order: help, quality panel, settings panel, full screen.
// False means that none of them was open.
bool PostPlayerPage::leave()
{
    if (m_keyHelp->isVisible()) {
        m_keyHelp->hide();
        return true;
    }
    if (m_qualityPanelOpen) {
        toggleQualityPanel();
        return true;
    }
    if (m_settingsPanelOpen) {
        toggleSettingsPanel();
        return true;
    }
    if (m_fullScreen) {
        toggleFullScreen();
        return true;
    }
    return false;
}

} // namespace tavora::home
