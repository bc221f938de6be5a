/*
 * Converts the links of one language version and lists the qualities it offers. One fixed table
 * gives the order, key and label of each quality, so the result does not depend on the order of
 * the JSON keys.
 */
#include "features/home/data/model/post_details_model.h"

using namespace tavora::json;

namespace tavora::home {

using namespace jsonio;

namespace {

// The quality ladder, highest first. It is not the order in which a Dub declares its keys.
struct LadderRow {
    const char* key;
    const char* label;
    // Pointer to a member of Dub: the row names a field, and the object is supplied when the table
    // is walked.
    std::optional<QString> Dub::*field;
};

// Row order is the order of the result, so a new quality must be placed by rank.
constexpr LadderRow kLadder[] = {
    {"4k", "4K", &Dub::q4k},       {"1080FullHd", "1080 Full HD", &Dub::q1080FullHd},
    {"1080", "1080", &Dub::q1080}, {"720", "720", &Dub::q720},
    {"480", "480", &Dub::q480},    {"360", "360", &Dub::q360},
};

} // namespace

Dub Dub::fromJson(const Json& j)
{
    requireObject(j, "Dub");
    Dub d;
    d.q360 = text(at(j, "360"));
    d.q480 = text(at(j, "480"));
    d.q720 = text(at(j, "720"));
    d.q1080 = text(at(j, "1080"));
    d.q4k = text(at(j, "4k"));
    d.q1080FullHd = text(at(j, "1080FullHd"));
    return d;
}

Json Dub::toJson() const
{
    Json j = Json::object();
    j["360"] = put(q360);
    j["480"] = put(q480);
    j["720"] = put(q720);
    j["1080"] = put(q1080);
    j["4k"] = put(q4k);
    j["1080FullHd"] = put(q1080FullHd);
    return j;
}

QList<DubQuality> Dub::availableQualities() const
{
    QList<DubQuality> out;
    for (const LadderRow& row : kLadder) {
        const std::optional<QString>& link = this->*row.field;
        // With just "360" and "1080FullHd" filled and "720" empty, the result is "1080 Full HD",
        // then "360".
        if (link && !link->isEmpty())
            out.append({QLatin1String(row.key), QLatin1String(row.label), *link});
    }
    return out;
}

QList<DubQuality> availableQualities(const std::optional<Dub>& dub)
{
    return dub ? dub->availableQualities() : QList<DubQuality>{};
}

} // namespace tavora::home
