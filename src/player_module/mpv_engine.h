#pragma once

#include "core/player/player_module.h"

#include <QElapsedTimer>
#include <QMap>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <atomic>

struct mpv_handle;
struct mpv_event;
struct mpv_event_property;

namespace tavora::mpv {

// One libmpv playback engine. Everything runs on the thread that owns the object: libmpv's
// wakeup callback only queues a drain of the event queue here, and every report to the
// listener is made from that drain. The engine draws nothing by itself ("vo=libmpv"): a
// surface renders it.
//
// With the environment variable TAVORA_NO_AUDIO set (tests, machines without sound) the audio
// output is "null".
class MpvEngine : public QObject, public player::PlayerEngine {
    Q_OBJECT
public:
    MpvEngine(const player::PlayerEngineConfig& config, player::PlayerEngineListener* listener);
    // Stops playback and frees the engine. Surfaces still rendering it are told first (destroying).
    ~MpvEngine() override;

    // Null only when the engine could not be created or started.
    [[nodiscard]] mpv_handle* handle() const { return m_mpv; }
    [[nodiscard]] bool isValid() const override { return m_mpv != nullptr; }

    bool setProperty(const QString& name, const QString& value) override;
    [[nodiscard]] QString propertyString(const QString& name) const override;
    void openPlaylist(const QList<player::PlayerMedia>& media, int index) override;
    void stop() override;
    void jump(int index) override;
    void seek(double seconds) override;
    void setAudioTrack(const player::PlayerTrack& track) override;
    void setSubtitleTrack(const player::PlayerTrack& track) override;

    [[nodiscard]] double position() const override { return m_position; }
    [[nodiscard]] double duration() const override { return m_duration; }
    [[nodiscard]] double bufferedUntil() const override { return m_bufferedUntil; }
    [[nodiscard]] bool isPlaying() const override { return m_hasMedia && !m_paused; }
    [[nodiscard]] bool isPaused() const override { return m_paused; }
    [[nodiscard]] bool isBuffering() const override { return m_loading || m_pausedForCache; }
    [[nodiscard]] double volume() const override { return m_volume; }
    [[nodiscard]] bool isMuted() const override { return m_muted; }
    [[nodiscard]] const QStringList& playlist() const override { return m_playlist; }
    [[nodiscard]] int playlistPos() const override { return m_playlistPos; }
    [[nodiscard]] const player::PlayerTracks& tracks() const override { return m_tracks; }
    [[nodiscard]] const player::PlayerTrack& audioTrack() const override { return m_audioTrack; }
    [[nodiscard]] const player::PlayerTrack& subtitleTrack() const override { return m_subtitleTrack; }
    [[nodiscard]] const QString& subtitleText() const override { return m_subText; }

Q_SIGNALS:
    // For the surfaces inside the module.
    void fileLoaded();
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

    player::PlayerEngineListener* m_listener;
    mpv_handle* m_mpv = nullptr;
    std::atomic_bool m_drainQueued{false};

    double m_position = 0;
    double m_duration = 0;
    double m_bufferedUntil = 0;
    double m_volume = 100;
    bool m_muted = false;
    bool m_paused = false;
    bool m_loading = false;
    bool m_choosingBeforeDecoding = false;  // inside the hook before the file's decoders start
    QMap<QString, QString> m_pendingTracks; // track choices waiting for playback to start
    bool m_pausedForCache = false;
    bool m_hasMedia = false;
    QStringList m_playlist;
    int m_playlistPos = -1;
    player::PlayerTracks m_tracks;
    player::PlayerTrack m_audioTrack = player::PlayerTrack::autoTrack();
    player::PlayerTrack m_subtitleTrack = player::PlayerTrack::autoTrack();
    QString m_subText;

    QElapsedTimer m_positionClock;
    QTimer m_positionTrailer; // delivers the last position that the throttle held back
};

} // namespace tavora::mpv
