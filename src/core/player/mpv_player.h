#pragma once

#include "core/player/player_module.h"
#include "core/player/player_track.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace tavora::player {

// One libmpv playback engine, as the pages see it. The engine itself lives in the video back
// end, which is loaded on first use (PlayerModuleLoader): until it is there, what the page asks
// for is kept and done in the same order as soon as the engine has started, and the state
// reads as that of an engine with nothing opened. Everything runs on the thread that owns the
// object, and every signal is emitted there. The engine draws nothing by itself: a video view
// renders it.
//
// With the environment variable TAVORA_NO_AUDIO set (tests, machines without sound) the audio
// output is "null".
class MpvPlayer : public QObject {
    Q_OBJECT
public:
    // What an engine may do beyond playing addresses that it can open by itself: handing
    // addresses of video sites (YouTube) to yt-dlp through mpv's ytdl hook is off by default,
    // only the players of video-site entries run an outside program.
    using Config = PlayerEngineConfig;

    explicit MpvPlayer(QObject* parent = nullptr);
    explicit MpvPlayer(const Config& config, QObject* parent = nullptr);
    // Stops playback and frees the engine. Views still rendering it are told first (destroying).
    ~MpvPlayer() override;

    // False once the back end could not be loaded or the engine could not be started; true
    // while the back end is still loading.
    [[nodiscard]] bool isValid() const;
    // The started engine, null until then (the video view draws it).
    [[nodiscard]] PlayerEngine* engine() const { return m_engine.get(); }

    // Sets an mpv option or property by name to a text value; false when mpv refused it (true
    // while it waits for the engine).
    bool setProperty(const QString& name, const QString& value);
    [[nodiscard]] QString propertyString(const QString& name) const;

    // Opens one media, replacing whatever plays.
    void open(const PlayerMedia& media);
    // Replaces the playlist with `media` and starts the entry at `index`.
    void openPlaylist(const QList<PlayerMedia>& media, int index);
    // Stops playback and empties the playlist.
    void stop();
    // Starts the playlist entry at `index`.
    void jump(int index);
    // Seeks to `seconds` from the start of the item that plays.
    void seek(double seconds);
    void play();
    void pause();
    void playOrPause();
    void setVolume(double volume); // 0..100
    void setMute(bool mute);
    void setAudioTrack(const PlayerTrack& track);
    void setSubtitleTrack(const PlayerTrack& track);

    // State as last reported by the engine.
    [[nodiscard]] double position() const;
    [[nodiscard]] double duration() const;
    [[nodiscard]] double bufferedUntil() const;
    [[nodiscard]] bool isPlaying() const;
    [[nodiscard]] bool isPaused() const;
    [[nodiscard]] bool isBuffering() const;
    [[nodiscard]] double volume() const;
    [[nodiscard]] bool isMuted() const;
    [[nodiscard]] const QStringList& playlist() const;
    [[nodiscard]] int playlistPos() const;
    [[nodiscard]] const PlayerTracks& tracks() const;
    [[nodiscard]] const PlayerTrack& audioTrack() const;
    [[nodiscard]] const PlayerTrack& subtitleTrack() const;
    [[nodiscard]] const QString& subtitleText() const;

Q_SIGNALS:
    void bufferingChanged(bool buffering);
    void tracksChanged(const PlayerTracks& tracks);
    void playlistChanged(const QStringList& playlist);
    void playlistPosChanged(int index);
    // At most five times a second while playing, and at once after a seek or a new file.
    void positionChanged(double seconds);
    void durationChanged(double seconds);
    void bufferedChanged(double seconds);
    void pausedChanged(bool paused);
    void volumeChanged(double volume, bool muted);
    void subtitleTextChanged(const QString& text);
    void fileLoaded();
    // The item that played reached its end (not a stop, a replacement or a failure).
    void endOfFile();
    // The item could not be opened or played, or the video back end could not be loaded
    // (then isValid() is false).
    void loadFailed(const QString& reason);
    // The engine has started, before anything asked for while it loaded is done: views make
    // their video window for it then.
    void engineStarted();
    // Emitted from the destructor, before the engine is freed: renderers let go of it.
    void destroying();

private:
    class Listener;
    void onModuleLoaded(bool loaded);
    // Runs `call` on the engine now, or once it has started; dropped when it cannot start.
    void whenStarted(std::function<void(PlayerEngine&)> call);

    Config m_config;
    std::unique_ptr<Listener> m_listener;
    std::unique_ptr<PlayerEngine> m_engine;
    bool m_failed = false;
    QString m_failure;          // why, once failed
    bool m_openWaiting = false; // something was opened before the engine started
    std::vector<std::function<void(PlayerEngine&)>> m_waiting;
};

} // namespace tavora::player
