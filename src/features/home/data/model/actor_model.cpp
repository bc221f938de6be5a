/*
 * Converts between JSON and a person's record with a list of titles: ActorModel hands "info" to
 * Info and "movies" to Post, and both toJson methods write the top-level keys that fromJson starts
 * from.
 */
#include "features/home/data/model/actor_model.h"

#include "core/json/json_fields.h"

using namespace tavora::json;

namespace tavora::home {

using namespace jsonio;

Info Info::fromJson(const Json& j)
{
    // Runs ahead of the field reads, which take j to be an object.
    requireObject(j, "Info");
    Info i;
    i.id = integer(at(j, "id"));
    i.name = text(at(j, "name"));
    i.description = text(at(j, "description"));
    i.profile = text(at(j, "profile", "image"));
    return i;
}

Json Info::toJson() const
{
    Json j = Json::object();
    j["id"] = put(id);
    j["name"] = put(name);
    j["description"] = put(description);
    j["profile"] = put(profile);
    return j;
}

ActorModel ActorModel::fromJson(const Json& j)
{
    requireObject(j, "ActorModel");
    ActorModel a;
    a.info = object<Info>(at(j, "info"));
    a.movies = list<Post>(at(j, "movies"));
    return a;
}

Json ActorModel::toJson() const
{
    Json j = Json::object();
    j["info"] = put(info);
    j["movies"] = put(movies);
    return j;
}

} // namespace tavora::home
