/*
 * Converts the daily pick between JSON and its struct field by field, with both directions using
 * the same key names so that the output of toJson can be read by fromJson.
 */
#include "features/home/data/model/daily_post_model.h"

#include "core/json/json_fields.h"

using namespace tavora::json;

namespace tavora::home {

using namespace jsonio;

DailyPostModel DailyPostModel::fromJson(const Json& j)
{
    requireObject(j, "DailyPostModel");
    DailyPostModel d;
    d.daily_post = flag(at(j, "daily_post"));
    d.id = integer(at(j, "id"));
    d.title = text(at(j, "title"));
    d.content = text(at(j, "content"));
    d.why_watch = text(at(j, "why_watch"));
    d.image = text(at(j, "image"));
    // The fallback is needed because created_at is a plain QString; from here on a missing value
    // and an empty one look alike.
    d.created_at = text(at(j, "created_at")).value_or(QString());
    d.post_type = text(at(j, "post_type"));
    return d;
}

Json DailyPostModel::toJson() const
{
    Json j = Json::object();
    j["daily_post"] = put(daily_post);
    j["id"] = put(id);
    j["title"] = put(title);
    j["content"] = put(content);
    j["why_watch"] = put(why_watch);
    j["image"] = put(image);
    j["created_at"] = put(created_at);
    j["post_type"] = put(post_type);
    return j;
}

} // namespace tavora::home
