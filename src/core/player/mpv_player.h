#pragma once

#include "core/player/player_track.h"

#include <QElapsedTimer>
#include <QMap>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <atomic>

struct mpv_handle;
struct mpv_event;
struct mpv_event_property;

// One libmpv playback engine. Everything runs on the thread that owns the object: libmpv's
// wakeup callback only queues a drain of the event queue here, and every signal is emitted
// from that drain. The engine draws nothing by itself ("vo=libmpv"): a video view renders it.
//
// With the environment variable TAVORA_NO_AUDIO set (tests, machines without sound) the audio
// output is "null".
class MpvPlayer : public QObject {
    Q_OBJECT
public:
    // What an engine may do beyond playing addresses that it can open by itself.
    struct Config {
        // Hand addresses of video sites (YouTube) to yt-dlp through mpv's ytdl hook. Off by
        // default: only the players of video-site entries run an outside program.
        bool ytdl = false;
    };

    explicit MpvPlayer(QObject* parent = nullptr);
    explicit MpvPlayer(const Config& config, QObject* parent = nullptr);
    // Stops playback and frees the engine. Views still rendering it are told first (destroying).
    ~MpvPlayer() override;

    // Null only when the engine could not be created or started.
    [[nodiscard]] mpv_handle* handle() const { return m_mpv; }
    [[nodiscard]] bool isValid() const { return m_mpv != nullptr; }

    // Sets an mpv option or property by name to a text value; false when mpv refused it.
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
    [[nodiscard]] double position() const { return m_position; }
    [[nodiscard]] double duration() const { return m_duration; }
    [[nodiscard]] double bufferedUntil() const { return m_bufferedUntil; }
    [[nodiscard]] bool isPlaying() const { return m_hasMedia && !m_paused; }
    [[nodiscard]] bool isPaused() const { return m_paused; }
    [[nodiscard]] bool isBuffering() const { return m_loading || m_pausedForCache; }
    [[nodiscard]] double volume() const { return m_volume; }
    [[nodiscard]] bool isMuted() const { return m_muted; }
    [[nodiscard]] const QStringList& playlist() const { return m_playlist; }
    [[nodiscard]] int playlistPos() const { return m_playlistPos; }
    [[nodiscard]] const PlayerTracks& tracks() const { return m_tracks; }
    [[nodiscard]] const PlayerTrack& audioTrack() const { return m_audioTrack; }
    [[nodiscard]] const PlayerTrack& subtitleTrack() const { return m_subtitleTrack; }
    [[nodiscard]] const QString& subtitleText() const { return m_subText; }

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
    // The item could not be opened or played.
    void loadFailed(const QString& reason);
    // Emitted from the destructor, before the engine is freed: renderers let go of it.
    void destroying();

private:
    void queueDrain();
    void drainEvents();
    void handleEvent(const mpv_event& event);
    void handleProperty(quint64 id, const mpv_event_property& property);
    void setLoading(bool loading);
    void selectTrack(const QString& property, const QString& id);
    void applyPendingTracks();
    void announceTracksBeforeDecoding();
    void emitPosition();
    void command(const QStringList& args);

    mpv_handle* m_mpv = nullptr;
    std::atomic_bool m_drainQueued{false};

    double m_position = 0;
    double m_duration = 0;
    double m_bufferedUntil = 0;
    double m_volume = 100;
    bool m_muted = false;
    bool m_paused = false;
    bool m_loading = false;
    bool m_choosingBeforeDecoding = false; // inside the hook before the file's decoders start
    QMap<QString, QString> m_pendingTracks; // track choices waiting for playback to start
    bool m_pausedForCache = false;
    bool m_hasMedia = false;
    QStringList m_playlist;
    int m_playlistPos = -1;
    PlayerTracks m_tracks;
    PlayerTrack m_audioTrack = PlayerTrack::autoTrack();
    PlayerTrack m_subtitleTrack = PlayerTrack::autoTrack();
    QString m_subText;

    QElapsedTimer m_positionClock;
    QTimer m_positionTrailer; // delivers the last position that the throttle held back
};
