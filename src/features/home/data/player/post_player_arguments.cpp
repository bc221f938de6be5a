/*
 * Turns the player page's route argument, an untyped positional list, into a typed struct and
 * back. Reading is strict for positions 0 to 3 and gives up on the first wrong kind, then takes
 * positions 4 to 6 only if they fit, so a film's short list and an episode's long one go through
 * the same path. Writing produces the same layout, so a written list can be read again.
 */
#include "features/home/data/player/post_player_arguments.h"

#include <QVariantList>
#include <QVariantMap>

namespace tavora::home {

namespace {

std::optional<QualityList> readQualities(const QVariant& value)
{
    if (value.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QualityList out;
    for (const QVariant& item : value.toList()) {
        if (item.typeId() != QMetaType::QVariantMap)
            return std::nullopt;
        const QVariantMap map = item.toMap();
        // A QVariantMap iterates in key order, so the order of the qualities survives only because
        // each has a map of its own; an empty map adds nothing.
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            out.append({it.key(), it.value().toString()});
    }
    return out;
}

std::optional<int> readIndex(const QVariantList& list, int position)
{
    if (position >= list.size())
        return std::nullopt;
    const QVariant& value = list[position];
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return value.toInt();
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<PostPlayerArguments> PostPlayerArguments::fromRouteArgument(const QVariant& argument)
{
    if (argument.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    const QVariantList list = argument.toList();
    if (list.size() < 4)
        return std::nullopt;

    PostPlayerArguments out;
    const std::optional<QualityList> qualities = readQualities(list[0]);
    if (!qualities)
        return std::nullopt;
    out.qualities = *qualities;

    if (list[1].metaType() == QMetaType::fromType<PostDetailsModel>())
        out.record = list[1].value<PostDetailsModel>();
    else if (!list[1].isNull())
        return std::nullopt;

    if (list[2].typeId() == QMetaType::QString)
        out.address = list[2].toString();
    else if (!list[2].isNull())
        return std::nullopt;

    if (list[3].typeId() != QMetaType::Bool)
        return std::nullopt;
    out.dubbed = list[3].toBool();

    // In a four-item list both positions lie past the end, so the indexes stay absent and the
    // label stays empty.
    out.seasonIndex = readIndex(list, 4);
    out.episodeIndex = readIndex(list, 5);
    if (list.size() > 6 && list[6].typeId() == QMetaType::QString)
        out.label = list[6].toString();
    return out;
}

QVariant PostPlayerArguments::toRouteArgument() const
{
    QVariantList qualityMaps;
    for (const QualityEntry& entry : qualities)
        qualityMaps.append(QVariantMap{{entry.label, entry.address}});
    QVariantList list{qualityMaps, record ? QVariant::fromValue(*record) : QVariant(), address, dubbed};
    // Once one episode value is set all three are written, with empty variants as placeholders: a
    // label alone still lands at position 6, and readIndex turns the placeholders back into absent
    // indexes.
    if (seasonIndex || episodeIndex || !label.isEmpty()) {
        list << (seasonIndex ? QVariant(*seasonIndex) : QVariant())
             << (episodeIndex ? QVariant(*episodeIndex) : QVariant()) << label;
    }
    return list;
}

} // namespace tavora::home
