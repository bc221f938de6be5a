/*
 * Puts a player object in front of an engine that may arrive later. Until onModuleLoaded() has
 * created the engine, whenStarted() queues commands and the getters answer with fixed defaults;
 * afterwards both go straight to the engine. Reports travel the other way, from the engine through
 * Listener to this object's signals. A failed start is remembered in m_failed, which drops the
 * queue and makes later attempts to open something report the failure again.
 */
#include "core/player/mpv_player.h"

#include "core/player/mpv_properties.h"
#include "core/player/player_module_loader.h"

#include <QMetaObject>
#include <QPointer>

#include <utility>

namespace tavora::player {

// Hands the engine's reports on as this player's signals.
class MpvPlayer::Listener : public PlayerEngineListener {
public:
    explicit Listener(MpvPlayer* player)
        : m_player(player)
    {
    }
    void onBufferingChanged(bool buffering) override { Q_EMIT m_player->bufferingChanged(buffering); }
    void onTracksChanged(const PlayerTracks& tracks) override { Q_EMIT m_player->tracksChanged(tracks); }
    void onPlaylistChanged(const QStringList& playlist) override { Q_EMIT m_player->playlistChanged(playlist); }
    void onPlaylistPosChanged(int index) override { Q_EMIT m_player->playlistPosChanged(index); }
    void onPositionChanged(double seconds) override { Q_EMIT m_player->positionChanged(seconds); }
    void onDurationChanged(double seconds) override { Q_EMIT m_player->durationChanged(seconds); }
    void onBufferedChanged(double seconds) override { Q_EMIT m_player->bufferedChanged(seconds); }
    void onPausedChanged(bool paused) override { Q_EMIT m_player->pausedChanged(paused); }
    void onVolumeChanged(double volume, bool muted) override { Q_EMIT m_player->volumeChanged(volume, muted); }
    void onSubtitleTextChanged(const QString& text) override { Q_EMIT m_player->subtitleTextChanged(text); }
    void onFileLoaded() override { Q_EMIT m_player->fileLoaded(); }
    void onEndOfFile() override { Q_EMIT m_player->endOfFile(); }
    void onLoadFailed(const QString& reason) override { Q_EMIT m_player->loadFailed(reason); }

private:
    // Not owned: the player owns this listener, so the pointer stays valid for as long as the
    // listener exists.
    MpvPlayer* m_player;
};

MpvPlayer::MpvPlayer(QObject* parent)
    : MpvPlayer(Config{}, parent)
{
}

MpvPlayer::MpvPlayer(const Config& config, QObject* parent)
    : QObject(parent)
    , m_config(config)
    , m_listener(std::make_unique<Listener>(this))
{
    PlayerModuleLoader& loader = PlayerModuleLoader::instance();
    // With the back end already loaded, the engine is created inside the constructor.
    // engineStarted or loadFailed is then emitted before the creator can connect to it, so the
    // creator has to look at engine() or isValid() afterwards.
    if (loader.state() == PlayerModuleLoader::State::ready) {
        onModuleLoaded(true);
        return;
    }
    // The first player asks for the back end (unless the home page already did); what is
    // asked of this one meanwhile waits for it.
    connect(&loader, &PlayerModuleLoader::finished, this, &MpvPlayer::onModuleLoaded, Qt::SingleShotConnection);
    loader.load();
}

MpvPlayer::~MpvPlayer()
{
    if (!m_engine)
        return;
    // Emitted while m_engine is still set, so a slot can still reach the engine through engine().
    // A player that never got an engine skips the signal.
    Q_EMIT destroying();
    // The engine stops and frees itself off this thread; the listener outlives it.
    m_engine.reset();
}

void MpvPlayer::onModuleLoaded(bool loaded)
{
    PlayerModuleLoader& loader = PlayerModuleLoader::instance();
    QString failure;
    if (!loaded) {
        failure = loader.errorString();
    } else {
        m_engine = loader.module()->createEngine(m_config, m_listener.get());
        if (!m_engine->isValid())
            failure = QStringLiteral("the engine could not be started");
    }
    // The flag and the queue are both emptied before any signal goes out. A slot that calls back
    // into the player therefore cannot change the list being run below, and on failure the kept
    // calls are dropped together with the local copy.
    const bool wasBuffering = std::exchange(m_openWaiting, false);
    std::vector<std::function<void(PlayerEngine&)>> waiting = std::exchange(m_waiting, {});
    if (!failure.isEmpty()) {
        m_failed = true;
        m_failure = failure;
        // Closes the bufferingChanged(true) that openPlaylist() sent while waiting; without it a
        // page would go on showing that it is loading.
        if (wasBuffering)
            Q_EMIT bufferingChanged(false);
        Q_EMIT loadFailed(failure);
        return;
    }
    // A slot of engineStarted, or of a signal raised by one of the kept calls, may delete this
    // player. The guard is checked before each call because m_engine would be gone with it, while
    // the local list survives.
    const QPointer<MpvPlayer> self(this);
    // Views make their video window first: a file opened before there is one plays no video.
    Q_EMIT engineStarted();
    for (const auto& call : waiting) {
        if (!self)
            return;
        call(*m_engine);
    }
}

void MpvPlayer::whenStarted(std::function<void(PlayerEngine&)> call)
{
    // The call may run long after the caller has returned, so the lambdas passed in capture their
    // arguments by value.
    if (m_engine)
        call(*m_engine);
    else if (!m_failed)
        m_waiting.push_back(std::move(call));
}

bool MpvPlayer::isValid() const
{
    return m_engine ? m_engine->isValid() : !m_failed;
}

bool MpvPlayer::setProperty(const QString& name, const QString& value)
{
    if (m_engine)
        return m_engine->setProperty(name, value);
    // The engine's own answer to a kept call is not reported: true here means only that the call
    // was queued.
    whenStarted([name, value](PlayerEngine& engine) { engine.setProperty(name, value); });
    return !m_failed;
}

QString MpvPlayer::propertyString(const QString& name) const
{
    return m_engine ? m_engine->propertyString(name) : QString();
}

void MpvPlayer::open(const PlayerMedia& media)
{
    openPlaylist({media}, 0);
}

void MpvPlayer::openPlaylist(const QList<PlayerMedia>& media, int index)
{
    // An empty list is let through, as it opens nothing that could fail.
    if (m_failed && !media.isEmpty()) {
        // Nothing can be opened: said from the event loop, as an engine would.
        QMetaObject::invokeMethod(
            this,
            [this] {
                Q_EMIT bufferingChanged(false);
                Q_EMIT loadFailed(m_failure);
            },
            Qt::QueuedConnection);
        return;
    }
    // Announced once: two opens before the engine starts give a single bufferingChanged(true),
    // though both calls are kept and run in order.
    if (!m_engine && !media.isEmpty() && !m_openWaiting) {
        m_openWaiting = true;
        Q_EMIT bufferingChanged(true);
    }
    whenStarted([media, index](PlayerEngine& engine) { engine.openPlaylist(media, index); });
}

void MpvPlayer::stop()
{
    // Ends the announced wait at once. A kept open is not removed from the queue; the stop is
    // queued behind it and runs after it.
    if (!m_engine && std::exchange(m_openWaiting, false))
        Q_EMIT bufferingChanged(false);
    whenStarted([](PlayerEngine& engine) { engine.stop(); });
}

void MpvPlayer::jump(int index)
{
    whenStarted([index](PlayerEngine& engine) { engine.jump(index); });
}

void MpvPlayer::seek(double seconds)
{
    whenStarted([seconds](PlayerEngine& engine) { engine.seek(seconds); });
}

void MpvPlayer::play()
{
    setProperty(QString::fromLatin1(MpvNames::pause), QStringLiteral("no"));
}

void MpvPlayer::pause()
{
    setProperty(QString::fromLatin1(MpvNames::pause), QStringLiteral("yes"));
}

void MpvPlayer::playOrPause()
{
    isPaused() ? play() : pause();
}

void MpvPlayer::setVolume(double volume)
{
    // Clamped and written with one decimal: 130 becomes "100.0" and 33.333 becomes "33.3".
    // QString::number() ignores the locale, so the separator is a point.
    setProperty(QString::fromLatin1(MpvNames::volume), QString::number(qBound(0.0, volume, 100.0), 'f', 1));
}

void MpvPlayer::setMute(bool mute)
{
    setProperty(QString::fromLatin1(MpvNames::mute), mute ? QStringLiteral("yes") : QStringLiteral("no"));
}

void MpvPlayer::setAudioTrack(const PlayerTrack& track)
{
    whenStarted([track](PlayerEngine& engine) { engine.setAudioTrack(track); });
}

void MpvPlayer::setSubtitleTrack(const PlayerTrack& track)
{
    whenStarted([track](PlayerEngine& engine) { engine.setSubtitleTrack(track); });
}

namespace {

// What an engine that has opened nothing reports.
const QStringList noPlaylist;
const PlayerTracks noTracks;
// Shared by audioTrack() and subtitleTrack() until there is an engine.
const PlayerTrack automatic = PlayerTrack::autoTrack();
const QString noText;

} // namespace

double MpvPlayer::position() const
{
    return m_engine ? m_engine->position() : 0;
}

double MpvPlayer::duration() const
{
    return m_engine ? m_engine->duration() : 0;
}

double MpvPlayer::bufferedUntil() const
{
    return m_engine ? m_engine->bufferedUntil() : 0;
}

bool MpvPlayer::isPlaying() const
{
    return m_engine && m_engine->isPlaying();
}

bool MpvPlayer::isPaused() const
{
    return m_engine && m_engine->isPaused();
}

bool MpvPlayer::isBuffering() const
{
    // m_openWaiting keeps this in step with the bufferingChanged signals sent before the engine
    // exists.
    return m_engine ? m_engine->isBuffering() : m_openWaiting;
}

double MpvPlayer::volume() const
{
    // Reads 100 before the start even when a setVolume() is already waiting.
    return m_engine ? m_engine->volume() : 100;
}

bool MpvPlayer::isMuted() const
{
    return m_engine && m_engine->isMuted();
}

const QStringList& MpvPlayer::playlist() const
{
    // The getters that return references need objects that outlive the call, so the defaults live
    // at namespace scope; a temporary would leave the caller with a dangling reference.
    return m_engine ? m_engine->playlist() : noPlaylist;
}

int MpvPlayer::playlistPos() const
{
    // Zero would name the first entry, so -1 stands for no entry.
    return m_engine ? m_engine->playlistPos() : -1;
}

const PlayerTracks& MpvPlayer::tracks() const
{
    return m_engine ? m_engine->tracks() : noTracks;
}

const PlayerTrack& MpvPlayer::audioTrack() const
{
    return m_engine ? m_engine->audioTrack() : automatic;
}

const PlayerTrack& MpvPlayer::subtitleTrack() const
{
    return m_engine ? m_engine->subtitleTrack() : automatic;
}

const QString& MpvPlayer::subtitleText() const
{
    return m_engine ? m_engine->subtitleText() : noText;
}

} // namespace tavora::player
