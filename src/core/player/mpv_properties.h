#pragma once

namespace tavora::player {

// The names of the mpv options, properties and commands that the player uses, in one place.
namespace MpvNames {

// Options set before the core starts.
inline constexpr const char* vo = "vo";
inline constexpr const char* ao = "ao";
inline constexpr const char* keepOpen = "keep-open";
inline constexpr const char* idle = "idle";
inline constexpr const char* hwdec = "hwdec";
inline constexpr const char* inputDefaultBindings = "input-default-bindings";
inline constexpr const char* osc = "osc";
inline constexpr const char* stopScreensaver = "stop-screensaver";
inline constexpr const char* ytdl = "ytdl";
inline constexpr const char* slang = "slang";
inline constexpr const char* ytdlRawOptions = "ytdl-raw-options";

// Streaming options that a page sets before it opens anything.
inline constexpr const char* cache = "cache";
inline constexpr const char* cacheSecs = "cache-secs";
inline constexpr const char* demuxerDonateBuffer = "demuxer-donate-buffer";
inline constexpr const char* forceSeekable = "force-seekable";
inline constexpr const char* demuxerSeekableCache = "demuxer-seekable-cache";

// Observed properties.
inline constexpr const char* timePos = "time-pos";
inline constexpr const char* duration = "duration";
inline constexpr const char* pause = "pause";
inline constexpr const char* pausedForCache = "paused-for-cache";
inline constexpr const char* trackList = "track-list";
inline constexpr const char* playlist = "playlist";
inline constexpr const char* playlistPos = "playlist-pos";
inline constexpr const char* subText = "sub-text";
inline constexpr const char* volume = "volume";
inline constexpr const char* mute = "mute";
inline constexpr const char* demuxerCacheTime = "demuxer-cache-time";
inline constexpr const char* eofReached = "eof-reached";

// Track selection and the subtitle drawing switch.
inline constexpr const char* aid = "aid";
inline constexpr const char* vid = "vid";
inline constexpr const char* sid = "sid";
inline constexpr const char* subVisibility = "sub-visibility";

// Commands.
inline constexpr const char* loadfile = "loadfile";
inline constexpr const char* stop = "stop";
inline constexpr const char* seek = "seek";

} // namespace MpvNames

} // namespace tavora::player
