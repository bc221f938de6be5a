/*
 * Decodes feed sections and the entries inside them from JSON, and encodes them again.
 * IndexModel::fromJson reads its own texts first and then fills its lists with Post and Terms
 * records; a Post can in turn hold related Posts. Reading accepts more than writing produces: some
 * fields name a second key, while toJson writes just the first. Output keys follow the order of
 * the assignments, because the JSON type keeps insertion order.
 */
#include "features/home/data/model/index_model.h"

#include "core/json/json_fields.h"

using namespace tavora::json;

namespace tavora::home {

using namespace jsonio;

Post Post::fromJson(const Json& j)
{
    requireObject(j, "Post");
    Post p;
    // A record that carries "term_id" instead of "id" still gets its id: {"term_id": 12} gives id
    // 12, which toJson then writes as "id".
    p.id = integer(at(j, "id", "term_id"));
    p.post_type = text(at(j, "post_type"));
    p.name = text(at(j, "name"));
    p.title = text(at(j, "title"));
    p.content = text(at(j, "content"));
    p.year = text(at(j, "year"));
    p.visit = integer(at(j, "visit"));
    p.count = integer(at(j, "count"));
    p.dubble = flag(at(j, "dubble"));
    p.subtitle = flag(at(j, "subtitle"));
    p.average_likes = integer(at(j, "average_likes"));
    p.country_name = text(at(j, "country_name"));
    p.genres_name = text(at(j, "genres_name"));
    p.imdb_link = text(at(j, "imdb_link"));
    p.imdb_rate = text(at(j, "imdb_rate"));
    // Records that name their picture "profile", as Info does, fill the same field, so code
    // showing a list has one place to look.
    p.image = text(at(j, "image", "profile"));
    p.image_collection = text(at(j, "image_collection"));
    p.movie_bg = text(at(j, "movie_bg"));
    p.movie_demo = text(at(j, "movie_demo"));
    p.update_text_app = text(at(j, "update_text_app"));
    p.link_traler = text(at(j, "link_traler"));
    p._video_url = text(at(j, "_video_url"));
    p.youtube_link = text(at(j, "youtube_link"));
    p.price = anyText(at(j, "price"));
    p.createdAt = integer(at(j, "createdAt"));
    p.season = integer(at(j, "season"));
    p.episode = integer(at(j, "episode"));
    p.related = list<Post>(at(j, "related"));
    return p;
}

// Compares related too, element by element and in order, so equality descends through the nested
// Posts.
bool Post::operator==(const Post&) const = default;

// count and genres_name are left out here but take part in the comparison, so a Post that had
// either is unequal to the one read back from this output.
Json Post::toJson() const
{
    Json j = Json::object();
    j["id"] = put(id);
    j["post_type"] = put(post_type);
    j["name"] = put(name);
    j["title"] = put(title);
    j["content"] = put(content);
    j["year"] = put(year);
    j["visit"] = put(visit);
    j["dubble"] = put(dubble);
    j["youtube_link"] = put(youtube_link);
    j["subtitle"] = put(subtitle);
    j["average_likes"] = put(average_likes);
    j["country_name"] = put(country_name);
    j["imdb_link"] = put(imdb_link);
    j["imdb_rate"] = put(imdb_rate);
    j["image"] = put(image);
    j["movie_bg"] = put(movie_bg);
    j["movie_demo"] = put(movie_demo);
    j["update_text_app"] = put(update_text_app);
    j["_video_url"] = put(_video_url);
    j["link_traler"] = put(link_traler);
    j["price"] = put(price);
    j["createdAt"] = put(createdAt);
    j["season"] = put(season);
    j["image_collection"] = put(image_collection);
    j["episode"] = put(episode);
    j["related"] = put(related);
    return j;
}

Terms Terms::fromJson(const Json& j)
{
    requireObject(j, "Terms");
    Terms t;
    // The preferred names are the reverse of Post's: "term_id" comes first here and "id" second.
    t.term_id = integer(at(j, "term_id", "id"));
    t.name = text(at(j, "name", "title"));
    t.name_en = text(at(j, "name_en"));
    t.description = text(at(j, "description"));
    t.count = integer(at(j, "count"));
    t.term_image = text(at(j, "term_image", "image"));
    return t;
}

Json Terms::toJson() const
{
    Json j = Json::object();
    j["term_id"] = put(term_id);
    j["name"] = put(name);
    j["name_en"] = put(name_en);
    j["description"] = put(description);
    j["count"] = put(count);
    j["term_image"] = put(term_image);
    return j;
}

IndexModel IndexModel::fromJson(const Json& j)
{
    requireObject(j, "IndexModel");
    IndexModel m;
    m.sort = text(at(j, "sort"));
    m.title = text(at(j, "title"));
    m.type = text(at(j, "type"));
    m.type_slider = text(at(j, "type_slider"));
    m.color = text(at(j, "color"));
    m.taxonomy = text(at(j, "taxonomy"));
    m.taxonomy_id = text(at(j, "taxonomy_id"));
    // A "director" section carries its people under "director" instead of "posts", and
    // must carry them under one of the two.
    const Value posts = at(j, "posts");
    // type must have been read by now. An absent type also compares unequal to "director", so a
    // section without one takes this branch and cannot reach the throw below.
    if (posts.json || m.type != QStringLiteral("director")) {
        m.posts = list<Post>(posts);
    } else {
        const Value people = at(j, "director");
        // Reached just for a director section without posts. Throwing fails the decoding of the
        // section instead of returning one with no people.
        if (!people.json)
            throw DecodeError("\"director\": a director section has neither \"posts\" nor \"director\"");
        // For example, {"type": "director", "director": [{"id": 7}]} ends with one Post of id 7 in
        // posts, so users of the model need not know the second key.
        m.posts = list<Post>(people);
    }
    m.terms = list<Terms>(at(j, "terms"));
    return m;
}

Json IndexModel::toJson() const
{
    Json j = Json::object();
    j["sort"] = put(sort);
    j["title"] = put(title);
    j["type"] = put(type);
    j["type_slider"] = put(type_slider);
    j["color"] = put(color);
    j["taxonomy"] = put(taxonomy);
    j["taxonomy_id"] = put(taxonomy_id);
    // People that came under "director" are written under "posts" as well; reading that back takes
    // the first branch of fromJson.
    j["posts"] = put(posts);
    j["terms"] = put(terms);
    return j;
}

} // namespace tavora::home
