#pragma once

#include "core/player/player_track.h"

#include <QImage>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QtPlugin>

#include <functional>
#include <memory>

class QWindow;

namespace tavora::player {

// The seam between the program and the video back end. Everything that touches libmpv lives in
// a module loaded at run time (PlayerModuleLoader), so that starting the program never pays for
// libmpv and its libraries; MpvPlayer and MpvView are the program's side of this seam. Only
// plain C++ and Qt types cross it.

// What one engine reports, called on the thread that owns the engine (the GUI thread).
class PlayerEngineListener {
public:
    virtual ~PlayerEngineListener() = default;
    virtual void onBufferingChanged(bool buffering) = 0;
    virtual void onTracksChanged(const PlayerTracks& tracks) = 0;
    virtual void onPlaylistChanged(const QStringList& playlist) = 0;
    virtual void onPlaylistPosChanged(int index) = 0;
    virtual void onPositionChanged(double seconds) = 0;
    virtual void onDurationChanged(double seconds) = 0;
    virtual void onBufferedChanged(double seconds) = 0;
    virtual void onPausedChanged(bool paused) = 0;
    virtual void onVolumeChanged(double volume, bool muted) = 0;
    virtual void onSubtitleTextChanged(const QString& text) = 0;
    virtual void onFileLoaded() = 0;
    virtual void onEndOfFile() = 0;
    virtual void onLoadFailed(const QString& reason) = 0;
};

// What an engine may do beyond playing addresses that it can open by itself.
struct PlayerEngineConfig {
    // Hand addresses of video sites (YouTube) to yt-dlp through mpv's ytdl hook.
    bool ytdl = false;
};

// One playback engine (see MpvPlayer for what each operation means).
class PlayerEngine {
public:
    virtual ~PlayerEngine() = default;
    [[nodiscard]] virtual bool isValid() const = 0;
    virtual bool setProperty(const QString& name, const QString& value) = 0;
    [[nodiscard]] virtual QString propertyString(const QString& name) const = 0;
    virtual void openPlaylist(const QList<PlayerMedia>& media, int index) = 0;
    virtual void stop() = 0;
    virtual void jump(int index) = 0;
    virtual void seek(double seconds) = 0;
    virtual void setAudioTrack(const PlayerTrack& track) = 0;
    virtual void setSubtitleTrack(const PlayerTrack& track) = 0;

    [[nodiscard]] virtual double position() const = 0;
    [[nodiscard]] virtual double duration() const = 0;
    [[nodiscard]] virtual double bufferedUntil() const = 0;
    [[nodiscard]] virtual bool isPlaying() const = 0;
    [[nodiscard]] virtual bool isPaused() const = 0;
    [[nodiscard]] virtual bool isBuffering() const = 0;
    [[nodiscard]] virtual double volume() const = 0;
    [[nodiscard]] virtual bool isMuted() const = 0;
    [[nodiscard]] virtual const QStringList& playlist() const = 0;
    [[nodiscard]] virtual int playlistPos() const = 0;
    [[nodiscard]] virtual const PlayerTracks& tracks() const = 0;
    [[nodiscard]] virtual const PlayerTrack& audioTrack() const = 0;
    [[nodiscard]] virtual const PlayerTrack& subtitleTrack() const = 0;
    [[nodiscard]] virtual const QString& subtitleText() const = 0;
};

// A picture of a widget that lies over the video, placed in device-independent pixels.
struct OverlayPicture {
    QImage image;
    QPoint at;
};

// The native window one engine draws its frames into (see MpvView). The window belongs to
// whoever embeds it; the surface is that window.
class PlayerSurface {
public:
    virtual ~PlayerSurface() = default;
    [[nodiscard]] virtual QWindow* window() = 0;
    // Whether there is a GL context to draw with at all.
    [[nodiscard]] virtual bool canDraw() const = 0;
    // Whether the engine has a render context (it can show video).
    [[nodiscard]] virtual bool isValid() const = 0;
    virtual void setOverlays(QList<OverlayPicture> overlays) = 0;
    // The current video picture alone, in device pixels.
    [[nodiscard]] virtual QImage grabVideo() = 0;
    // Lets go of the engine's render context (before the engine or the window goes).
    virtual void freeRenderContext() = 0;
    [[nodiscard]] virtual int renderedFrames() const = 0;
};

// The module's entry object.
class PlayerModule {
public:
    virtual ~PlayerModule() = default;
    // A started engine (isValid() false when libmpv refused to start); reports to `listener`,
    // which outlives it.
    [[nodiscard]] virtual std::unique_ptr<PlayerEngine> createEngine(const PlayerEngineConfig& config,
                                                                     PlayerEngineListener* listener) = 0;
    // A video window for an engine made by this module (or none: then it only shows black).
    // `firstFrame` runs on the GUI thread at the first frame with video after each file opened.
    [[nodiscard]] virtual PlayerSurface* createSurface(PlayerEngine* engine, std::function<void()> firstFrame) = 0;
};

#define TavoraPlayerModule_iid "org.tavora.PlayerModule/1.0"

} // namespace tavora::player

Q_DECLARE_INTERFACE(tavora::player::PlayerModule, TavoraPlayerModule_iid)
