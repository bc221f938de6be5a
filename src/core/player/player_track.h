#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

#include <optional>

namespace tavora::player {

// One audio or subtitle track as the engine lists it, or one of the two fixed special tracks
// of each kind: "auto" (the engine's own choice) and "no" (none).
struct PlayerTrack {
    QString id; // mpv's track id as text ("1", "2"...), or "auto" / "no"
    std::optional<QString> title;
    std::optional<QString> language; // mpv's "lang" of the track

    static PlayerTrack autoTrack() { return {QStringLiteral("auto"), {}, {}}; }
    static PlayerTrack noTrack() { return {QStringLiteral("no"), {}, {}}; }
    [[nodiscard]] bool isAuto() const { return id == QLatin1String("auto"); }
    [[nodiscard]] bool isNo() const { return id == QLatin1String("no"); }
    // The language lower-cased, the empty text when the track has none.
    [[nodiscard]] QString lowerLanguage() const { return language ? language->toLower() : QString(); }

    bool operator==(const PlayerTrack&) const = default;
};

// The engine's tracks of the opened media, by kind, in the engine's order.
struct PlayerTracks {
    QList<PlayerTrack> audio;
    QList<PlayerTrack> subtitle;
    bool operator==(const PlayerTracks&) const = default;
};

// One entry to open: an address and, optionally, the position (seconds) to start at.
struct PlayerMedia {
    QString uri;
    std::optional<double> start;
    bool operator==(const PlayerMedia&) const = default;
};

} // namespace tavora::player

Q_DECLARE_METATYPE(tavora::player::PlayerTrack)
Q_DECLARE_METATYPE(tavora::player::PlayerTracks)
