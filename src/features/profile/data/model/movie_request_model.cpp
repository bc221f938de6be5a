/*
 * Converts a title request from the service's JSON to the struct and back. Both directions use the
 * same six keys, so a new field needs a line in each, or it is lost on a round trip.
 */
#include "features/profile/data/model/movie_request_model.h"

#include "core/json/json_fields.h"

using namespace tavora::json;

namespace tavora::profile {

using namespace jsonio;

MovieRequestModel MovieRequestModel::fromJson(const Json& j)
{
    // Comes before the lookups, which expect an object.
    requireObject(j, "MovieRequestModel");
    MovieRequestModel r;
    r.id = integer(at(j, "id"));
    r.type = text(at(j, "type"));
    r.name_en = text(at(j, "name_en"));
    r.name_fa = text(at(j, "name_fa"));
    r.year = text(at(j, "year"));
    r.status = text(at(j, "status"));
    return r;
}

Json MovieRequestModel::toJson() const
{
    Json j = Json::object();
    j["id"] = put(id);
    j["type"] = put(type);
    j["name_en"] = put(name_en);
    j["name_fa"] = put(name_fa);
    j["year"] = put(year);
    j["status"] = put(status);
    return j;
}

} // namespace tavora::profile
