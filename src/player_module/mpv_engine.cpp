#include "player_module/mpv_engine.h"

#include "core/player/mpv_properties.h"

#include <QByteArrayList>
#include <QDebug>
#include <QMetaObject>
#include <QThreadPool>

#include <clocale>
#include <mpv/client.h>
#include <utility>
#include <vector>

using namespace tavora::player;

namespace tavora::mpv {

namespace {

constexpr int positionIntervalMs = 200;

// Reply ids of the observed properties.
enum Observed : quint64 {
    obsTimePos = 1,
    obsDuration,
    obsPause,
    obsPausedForCache,
    obsTrackList,
    obsPlaylist,
    obsPlaylistPos,
    obsSubText,
    obsVolume,
    obsMute,
    obsCacheTime,
};

// Reply id of the hook run once a file's tracks are known, before any is decoded.
constexpr quint64 preloadedHook = 100;

const mpv_node* mapValue(const mpv_node& map, const char* key)
{
    if (map.format != MPV_FORMAT_NODE_MAP)
        return nullptr;
    for (int i = 0; i < map.u.list->num; ++i) {
        if (qstrcmp(map.u.list->keys[i], key) == 0)
            return &map.u.list->values[i];
    }
    return nullptr;
}

std::optional<QString> nodeText(const mpv_node* node)
{
    if (!node || node->format != MPV_FORMAT_STRING)
        return std::nullopt;
    return QString::fromUtf8(node->u.string);
}

QString nodeId(const mpv_node* node)
{
    if (node && node->format == MPV_FORMAT_INT64)
        return QString::number(node->u.int64);
    return nodeText(node).value_or(QString());
}

PlayerTracks parseTracks(const mpv_node& list)
{
    PlayerTracks tracks;
    if (list.format != MPV_FORMAT_NODE_ARRAY)
        return tracks;
    for (int i = 0; i < list.u.list->num; ++i) {
        const mpv_node& entry = list.u.list->values[i];
        const std::optional<QString> type = nodeText(mapValue(entry, "type"));
        PlayerTrack track{nodeId(mapValue(entry, "id")), nodeText(mapValue(entry, "title")),
                          nodeText(mapValue(entry, "lang"))};
        if (type == QLatin1String("audio"))
            tracks.audio.append(track);
        else if (type == QLatin1String("sub"))
            tracks.subtitle.append(track);
    }
    return tracks;
}

QStringList parsePlaylist(const mpv_node& list)
{
    QStringList out;
    if (list.format != MPV_FORMAT_NODE_ARRAY)
        return out;
    for (int i = 0; i < list.u.list->num; ++i)
        out << nodeText(mapValue(list.u.list->values[i], "filename")).value_or(QString());
    return out;
}

QString startOption(const PlayerMedia& media)
{
    return media.start ? QStringLiteral("start=%1").arg(*media.start, 0, 'f', 3) : QString();
}

// mpv refuses to queue an empty address; this one fails to open when its turn comes, so the
// playlist keeps one entry per item and the indices stay those of the caller.
QString playableUri(const QString& uri)
{
    return uri.isEmpty() ? QStringLiteral("memory://") : uri;
}

} // namespace

MpvEngine::MpvEngine(const PlayerEngineConfig& config, PlayerEngineListener* listener)
    : m_listener(listener)
{
    m_positionTrailer.setSingleShot(true);
    connect(&m_positionTrailer, &QTimer::timeout, this, &MpvEngine::emitPosition);

    // libmpv reads and writes numbers in the C locale.
    std::setlocale(LC_NUMERIC, "C");
    m_mpv = mpv_create();
    if (!m_mpv) {
        qWarning("mpv: the engine could not be created");
        return;
    }
    mpv_set_option_string(m_mpv, MpvNames::vo, "libmpv");
    if (qEnvironmentVariableIsSet("TAVORA_NO_AUDIO"))
        mpv_set_option_string(m_mpv, MpvNames::ao, "null");
    // A single item stays on its last frame when it ends instead of going idle.
    mpv_set_option_string(m_mpv, MpvNames::keepOpen, "yes");
    mpv_set_option_string(m_mpv, MpvNames::idle, "yes");
    mpv_set_option_string(m_mpv, MpvNames::hwdec, "no");
    mpv_set_option_string(m_mpv, MpvNames::inputDefaultBindings, "no");
    mpv_set_option_string(m_mpv, MpvNames::ytdl, config.ytdl ? "yes" : "no");
    if (mpv_initialize(m_mpv) < 0) {
        qWarning("mpv: the engine could not be started");
        mpv_terminate_destroy(m_mpv);
        m_mpv = nullptr;
        return;
    }
    mpv_hook_add(m_mpv, preloadedHook, "on_preloaded", 0);
    mpv_observe_property(m_mpv, obsTimePos, MpvNames::timePos, MPV_FORMAT_DOUBLE);
    mpv_observe_property(m_mpv, obsDuration, MpvNames::duration, MPV_FORMAT_DOUBLE);
    mpv_observe_property(m_mpv, obsPause, MpvNames::pause, MPV_FORMAT_FLAG);
    mpv_observe_property(m_mpv, obsPausedForCache, MpvNames::pausedForCache, MPV_FORMAT_FLAG);
    mpv_observe_property(m_mpv, obsTrackList, MpvNames::trackList, MPV_FORMAT_NODE);
    mpv_observe_property(m_mpv, obsPlaylist, MpvNames::playlist, MPV_FORMAT_NODE);
    mpv_observe_property(m_mpv, obsPlaylistPos, MpvNames::playlistPos, MPV_FORMAT_INT64);
    mpv_observe_property(m_mpv, obsSubText, MpvNames::subText, MPV_FORMAT_STRING);
    mpv_observe_property(m_mpv, obsVolume, MpvNames::volume, MPV_FORMAT_DOUBLE);
    mpv_observe_property(m_mpv, obsMute, MpvNames::mute, MPV_FORMAT_FLAG);
    mpv_observe_property(m_mpv, obsCacheTime, MpvNames::demuxerCacheTime, MPV_FORMAT_DOUBLE);
    // TAVORA_MPV_LOG=<level> ("info", "v", "debug") prints the engine's own log, for diagnosis.
    if (const QByteArray level = qgetenv("TAVORA_MPV_LOG"); !level.isEmpty())
        mpv_request_log_messages(m_mpv, level.constData());
    mpv_set_wakeup_callback(
        m_mpv, [](void* self) { static_cast<MpvEngine*>(self)->queueDrain(); }, this);
}

MpvEngine::~MpvEngine()
{
    if (!m_mpv)
        return;
    Q_EMIT destroying();
    mpv_set_wakeup_callback(m_mpv, nullptr, nullptr);
    // Stopping the core may wait for a network read to give up: never on this thread.
    mpv_handle* mpv = m_mpv;
    m_mpv = nullptr;
    QThreadPool::globalInstance()->start([mpv] { mpv_terminate_destroy(mpv); });
}

bool MpvEngine::setProperty(const QString& name, const QString& value)
{
    if (!m_mpv)
        return false;
    const int rc = mpv_set_property_string(m_mpv, name.toUtf8().constData(), value.toUtf8().constData());
    if (rc < 0)
        qWarning().noquote() << "mpv: cannot set" << name << "to" << value << ":" << mpv_error_string(rc);
    return rc >= 0;
}

QString MpvEngine::propertyString(const QString& name) const
{
    if (!m_mpv)
        return {};
    char* value = mpv_get_property_string(m_mpv, name.toUtf8().constData());
    const QString out = value ? QString::fromUtf8(value) : QString();
    mpv_free(value);
    return out;
}

void MpvEngine::command(const QStringList& args)
{
    if (!m_mpv)
        return;
    QByteArrayList utf8;
    for (const QString& arg : args)
        utf8 << arg.toUtf8();
    std::vector<const char*> argv;
    for (const QByteArray& arg : utf8)
        argv.push_back(arg.constData());
    argv.push_back(nullptr);
    // Asynchronous: opening and seeking never block this thread.
    const int rc = mpv_command_async(m_mpv, 0, argv.data());
    if (rc < 0)
        qWarning().noquote() << "mpv:" << args.value(0) << "refused:" << mpv_error_string(rc);
}

void MpvEngine::openPlaylist(const QList<PlayerMedia>& media, int index)
{
    if (!m_mpv || media.isEmpty())
        return;
    index = qBound(0, index, int(media.size()) - 1);
    // Queue every entry on an emptied playlist, then start the chosen one: the engine opens
    // exactly one file and the playlist position never passes through another entry. The
    // commands run in the order they were sent.
    command({QString::fromLatin1(MpvNames::stop)});
    for (const PlayerMedia& entry : media) {
        command({QString::fromLatin1(MpvNames::loadfile), playableUri(entry.uri), QStringLiteral("append"),
                 startOption(entry)});
    }
    command({QStringLiteral("set"), QString::fromLatin1(MpvNames::playlistPos), QString::number(index)});
    setLoading(true);
}

void MpvEngine::stop()
{
    command({QString::fromLatin1(MpvNames::stop)});
    m_hasMedia = false;
    setLoading(false);
}

void MpvEngine::jump(int index)
{
    if (index < 0 || index >= m_playlist.size())
        return;
    command({QStringLiteral("set"), QString::fromLatin1(MpvNames::playlistPos), QString::number(index)});
}

void MpvEngine::seek(double seconds)
{
    command({QString::fromLatin1(MpvNames::seek), QString::number(qMax(0.0, seconds), 'f', 3),
             QStringLiteral("absolute+exact")});
}

void MpvEngine::setAudioTrack(const PlayerTrack& track)
{
    m_audioTrack = track;
    selectTrack(QString::fromLatin1(MpvNames::aid), track.id);
}

void MpvEngine::setSubtitleTrack(const PlayerTrack& track)
{
    m_subtitleTrack = track;
    selectTrack(QString::fromLatin1(MpvNames::sid), track.id);
}

void MpvEngine::selectTrack(const QString& property, const QString& id)
{
    // Switching a track makes the engine seek to refresh its decoders. Before the file has
    // started playing, a small file may already be read to its end, and after that seek the
    // engine never decodes a frame: playback would hang on the spinner. A choice made while
    // the tracks are announced before decoding is the engine's starting choice; one made
    // later while loading is kept and made as soon as playback starts.
    if (m_hasMedia && m_loading && !m_choosingBeforeDecoding) {
        m_pendingTracks.insert(property, id);
        return;
    }
    setProperty(property, id);
}

void MpvEngine::announceTracksBeforeDecoding()
{
    // The file's tracks are known and nothing is decoded yet: a track chosen now is simply
    // the one the engine starts with, with no refresh seek afterwards.
    mpv_node list;
    if (mpv_get_property(m_mpv, MpvNames::trackList, MPV_FORMAT_NODE, &list) < 0)
        return;
    PlayerTracks tracks = parseTracks(list);
    mpv_free_node_contents(&list);
    m_choosingBeforeDecoding = true;
    if (tracks != m_tracks) {
        m_tracks = std::move(tracks);
        m_listener->onTracksChanged(m_tracks);
    }
    m_choosingBeforeDecoding = false;
    // Choices made when the track list came in, before this hook, are made now too.
    applyPendingTracks();
}

void MpvEngine::applyPendingTracks()
{
    const QMap<QString, QString> pending = std::exchange(m_pendingTracks, {});
    for (auto it = pending.cbegin(); it != pending.cend(); ++it)
        setProperty(it.key(), it.value());
}

void MpvEngine::queueDrain()
{
    // Called on libmpv's threads: only queue one drain at a time onto ours.
    if (!m_drainQueued.exchange(true))
        QMetaObject::invokeMethod(this, &MpvEngine::drainEvents, Qt::QueuedConnection);
}

void MpvEngine::drainEvents()
{
    m_drainQueued = false;
    while (m_mpv) {
        const mpv_event* event = mpv_wait_event(m_mpv, 0);
        if (!event || event->event_id == MPV_EVENT_NONE)
            break;
        handleEvent(*event);
    }
}

void MpvEngine::handleEvent(const mpv_event& event)
{
    switch (event.event_id) {
    case MPV_EVENT_PROPERTY_CHANGE:
        handleProperty(event.reply_userdata, *static_cast<const mpv_event_property*>(event.data));
        break;
    case MPV_EVENT_START_FILE:
        m_hasMedia = true;
        m_pendingTracks.clear(); // choices made for the previous item
        setLoading(true);
        break;
    case MPV_EVENT_FILE_LOADED:
        Q_EMIT fileLoaded();
        m_listener->onFileLoaded();
        break;
    case MPV_EVENT_LOG_MESSAGE: {
        const auto* message = static_cast<const mpv_event_log_message*>(event.data);
        qDebug().noquote() << "mpv" << message->prefix << QString::fromUtf8(message->text).trimmed();
        break;
    }
    case MPV_EVENT_HOOK: {
        const auto* hook = static_cast<const mpv_event_hook*>(event.data);
        if (event.reply_userdata == preloadedHook)
            announceTracksBeforeDecoding();
        mpv_hook_continue(m_mpv, hook->id);
        break;
    }
    case MPV_EVENT_PLAYBACK_RESTART:
        setLoading(false);
        applyPendingTracks();
        emitPosition();
        break;
    case MPV_EVENT_END_FILE: {
        const auto* end = static_cast<const mpv_event_end_file*>(event.data);
        // Nothing plays until the next item starts (a failed item leaves the engine idle).
        m_hasMedia = false;
        m_pendingTracks.clear();
        setLoading(false);
        if (end->reason == MPV_END_FILE_REASON_ERROR)
            m_listener->onLoadFailed(QString::fromUtf8(mpv_error_string(end->error)));
        else if (end->reason == MPV_END_FILE_REASON_EOF)
            m_listener->onEndOfFile();
        break;
    }
    default:
        break;
    }
}

void MpvEngine::handleProperty(quint64 id, const mpv_event_property& property)
{
    const bool none = property.format == MPV_FORMAT_NONE;
    auto real = [&] { return none ? 0.0 : *static_cast<double*>(property.data); };
    // MPV_FORMAT_FLAG is an int.
    auto flag = [&] { return !none && *static_cast<int*>(property.data) != 0; };
    auto text = [&] { return none ? QString() : QString::fromUtf8(*static_cast<char**>(property.data)); };
    auto node = [&]() -> const mpv_node& {
        static const mpv_node empty{};
        return none ? empty : *static_cast<mpv_node*>(property.data);
    };

    switch (id) {
    case obsTimePos:
        m_position = real();
        if (!m_positionClock.isValid() || m_positionClock.elapsed() >= positionIntervalMs)
            emitPosition();
        else if (!m_positionTrailer.isActive())
            m_positionTrailer.start(positionIntervalMs - int(m_positionClock.elapsed()));
        break;
    case obsDuration:
        m_duration = real();
        m_listener->onDurationChanged(m_duration);
        break;
    case obsPause:
        m_paused = flag();
        m_listener->onPausedChanged(m_paused);
        break;
    case obsPausedForCache: {
        const bool was = isBuffering();
        m_pausedForCache = flag();
        if (was != isBuffering())
            m_listener->onBufferingChanged(isBuffering());
        break;
    }
    case obsTrackList: {
        // The list also changes when a track is selected; only a different set of tracks
        // counts as a change.
        PlayerTracks tracks = parseTracks(node());
        if (tracks != m_tracks) {
            m_tracks = std::move(tracks);
            m_listener->onTracksChanged(m_tracks);
        }
        break;
    }
    case obsPlaylist:
        m_playlist = parsePlaylist(node());
        m_listener->onPlaylistChanged(m_playlist);
        break;
    case obsPlaylistPos:
        m_playlistPos = none ? -1 : int(*static_cast<qint64*>(property.data));
        m_listener->onPlaylistPosChanged(m_playlistPos);
        break;
    case obsSubText:
        m_subText = text();
        m_listener->onSubtitleTextChanged(m_subText);
        break;
    case obsVolume:
        m_volume = real();
        m_listener->onVolumeChanged(m_volume, m_muted);
        break;
    case obsMute:
        m_muted = flag();
        m_listener->onVolumeChanged(m_volume, m_muted);
        break;
    case obsCacheTime:
        m_bufferedUntil = real();
        m_listener->onBufferedChanged(m_bufferedUntil);
        break;
    default:
        break;
    }
}

void MpvEngine::setLoading(bool loading)
{
    const bool was = isBuffering();
    m_loading = loading;
    if (was != isBuffering())
        m_listener->onBufferingChanged(isBuffering());
}

void MpvEngine::emitPosition()
{
    m_positionTrailer.stop();
    m_positionClock.restart();
    m_listener->onPositionChanged(m_position);
}

} // namespace tavora::mpv
