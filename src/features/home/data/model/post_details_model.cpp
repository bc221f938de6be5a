/*
 * Decodes the full record of one title from JSON and encodes it again. PostDetailsModel::fromJson
 * drives the work: it reads the plain fields itself and leaves nested objects to the record types,
 * among them Info, Post and, through the episodes, Dub. Order matters in one place: post_type is
 * read before link_download, because it decides how the links are decoded. Values without a fixed
 * shape stay raw JSON, while the subscription flag and the gallery are settled by local helpers.
 */
#include "features/home/data/model/post_details_model.h"

using namespace tavora::json;

namespace tavora::home {

using namespace jsonio;

namespace {

// The text form of "is_vip" decides: exactly "false" frees the title, exactly "true" or
// anything else (absent, null, a number, "False") needs a subscription.
bool decodeIsVip(const Json& j)
{
    const Value v = at(j, "is_vip");
    // The pointer is tested before it is dereferenced. A missing value gets the form "null", so it
    // goes through the same comparison as the rest and needs no branch of its own.
    const QString form = v.json ? textForm(*v.json) : QStringLiteral("null");
    // The match is exact and case-sensitive, and any doubt ends as true, which agrees with the
    // member's default.
    return form != QLatin1String("false");
}

// Each element of the gallery becomes its text form ("null" for a null element).
QList<QString> decodeGallery(Value v)
{
    // Every element that rawList yields gives one entry, in order, so positions in the result
    // match positions in that list.
    QList<QString> out;
    for (const Json& element : rawList(v))
        out.append(textForm(element));
    return out;
}

} // namespace

Article Article::fromJson(const Json& j)
{
    requireObject(j, "Article");
    Article a;
    a.term_id = integer(at(j, "term_id"));
    a.name = text(at(j, "name"));
    return a;
}

Json Article::toJson() const
{
    Json j = Json::object();
    j["term_id"] = put(term_id);
    j["name"] = put(name);
    return j;
}

Comment Comment::fromJson(const Json& j)
{
    requireObject(j, "Comment");
    Comment c;
    c.id = text(at(j, "id"));
    c.avatar = text(at(j, "avatar"));
    c.author = text(at(j, "author"));
    c.content = text(at(j, "content"));
    c.date = integer(at(j, "date"));
    // Replies are of the same type, so decoding nests as deep as the data does and ends at
    // comments without children.
    c.children = list<Comment>(at(j, "children"));
    return c;
}

// Compares children as well, so two threads are equal only when their replies match in content and
// order.
bool Comment::operator==(const Comment&) const = default;

Json Comment::toJson() const
{
    Json j = Json::object();
    j["id"] = put(id);
    j["avatar"] = put(avatar);
    j["author"] = put(author);
    j["content"] = put(content);
    j["date"] = put(date);
    j["children"] = put(children);
    return j;
}

ListElement ListElement::fromJson(const Json& j)
{
    requireObject(j, "ListElement");
    ListElement e;
    e.id = integer(at(j, "id"));
    e.see = flag(at(j, "see"));
    e.title = text(at(j, "title"));
    e.pic = text(at(j, "pic"));
    e.content = text(at(j, "content"));
    // The three versions are separate optionals, so a version that is missing stays distinct from
    // one sent without addresses. For the quality list the two cases are the same:
    // availableQualities returns an empty list for both.
    e.play = object<Dub>(at(j, "play"));
    e.sub = object<Dub>(at(j, "sub"));
    e.dub = object<Dub>(at(j, "dub"));
    e.dl_link_sub = any(at(j, "dl_link_sub"));
    e.playonlinesub = text(at(j, "playonlinesub"));
    return e;
}

Json ListElement::toJson() const
{
    Json j = Json::object();
    j["id"] = put(id);
    j["see"] = put(see);
    j["title"] = put(title);
    j["pic"] = put(pic);
    j["content"] = put(content);
    j["play"] = put(play);
    j["sub"] = put(sub);
    j["dub"] = put(dub);
    // Already a JSON value, so it is assigned directly where the typed fields go through put.
    j["dl_link_sub"] = dl_link_sub;
    j["playonlinesub"] = put(playonlinesub);
    return j;
}

LinkDownload LinkDownload::fromJson(const Json& j)
{
    requireObject(j, "LinkDownload");
    LinkDownload s;
    s.nameseason = text(at(j, "nameseason"));
    s.id = integer(at(j, "id"));
    s.see = flag(at(j, "see"));
    // The qualifier is required: inside this class the bare name list means the data member, which
    // hides the function template of the same name.
    s.list = jsonio::list<ListElement>(at(j, "list"));
    return s;
}

Json LinkDownload::toJson() const
{
    Json j = Json::object();
    j["nameseason"] = put(nameseason);
    j["id"] = put(id);
    j["see"] = put(see);
    // Here the bare name is meant to be the member, the season's episodes.
    j["list"] = put(list);
    return j;
}

MoviesDub MoviesDub::fromJson(const Json& j)
{
    requireObject(j, "MoviesDub");
    MoviesDub d;
    d.title = text(at(j, "title"));
    d.link = text(at(j, "link"));
    return d;
}

Json MoviesDub::toJson() const
{
    Json j = Json::object();
    j["title"] = put(title);
    j["link"] = put(link);
    return j;
}

// Cuts the label out of the title on each call; nothing is stored, so a changed title shows at
// once.
std::optional<QString> MoviesDub::qualityLabel() const
{
    if (!title)
        return std::nullopt;
    // Index -1 counts sections from the end: "Dubbed 1080p" gives "1080p", and a title without a
    // space is returned whole. A title ending in a space gives an empty label, which is still a
    // present value.
    return title->section(QLatin1Char(' '), -1);
}

MovieLinkDownload MovieLinkDownload::fromJson(const Json& j)
{
    requireObject(j, "MovieLinkDownload");
    MovieLinkDownload m;
    m.sub = list<MoviesDub>(at(j, "sub"));
    m.dub = list<MoviesDub>(at(j, "dub"));
    return m;
}

Json MovieLinkDownload::toJson() const
{
    Json j = Json::object();
    j["sub"] = put(sub);
    j["dub"] = put(dub);
    return j;
}

PostDetailsModel PostDetailsModel::fromJson(const Json& j)
{
    requireObject(j, "PostDetailsModel");
    PostDetailsModel m;
    m.id = integer(at(j, "id"));
    m.post_type = text(at(j, "post_type"));
    m.title = text(at(j, "title"));
    m.year = text(at(j, "year"));
    m.visit = integer(at(j, "visit"));
    m.price = any(at(j, "price"));
    m.country_name = text(at(j, "country_name"));
    m.average_likes = integer(at(j, "average_likes"));
    m.imdb_link = text(at(j, "imdb_link"));
    m.imdb_rate = text(at(j, "imdb_rate"));
    m.excerpt = text(at(j, "excerpt"));
    m.release_time = text(at(j, "release_time"));
    m.release_text = text(at(j, "release_text"));
    m.update_text = text(at(j, "update_text"));
    m.update_text_app = text(at(j, "update_text_app"));
    m.stars = list<Info>(at(j, "stars"));
    m.movie_demo = text(at(j, "movie_demo"));
    m.dubble = flag(at(j, "dubble"));
    m.subtitle = flag(at(j, "subtitle"));
    // Takes the whole object instead of a looked-up value, because a missing key has to be decided
    // too. The other flags stay optional, but this one must end as a plain bool.
    m.is_vip = decodeIsVip(j);
    m.image = text(at(j, "image"));
    m.movie_ages = text(at(j, "movie_ages"));
    m.movie_logo = text(at(j, "movie_logo"));
    m.movie_bg = text(at(j, "movie_bg"));
    m.movie_mobile_bg = text(at(j, "movie_mobile_bg"));
    m.movie_gallery_list = decodeGallery(at(j, "movie_gallery_list"));
    m.content = text(at(j, "content"));
    m.createdAt = integer(at(j, "createdAt"));
    m.season = integer(at(j, "season"));
    m.episode = integer(at(j, "episode"));
    m.is_bookmark = flag(at(j, "is_bookmark"));
    m.type_like = any(at(j, "type_like"));
    m.comments = list<Comment>(at(j, "comments"));
    // "link_download" holds a film's labelled links (an object; an array means none) or a
    // series' seasons (an array), by the title's own "post_type".
    const Value links = at(j, "link_download");
    // Depends on post_type having been read above. A title without a post_type compares unequal to
    // "movies" and is therefore decoded as a series.
    if (m.post_type == QStringLiteral("movies")) {
        // The array test has to come before the object decoding: {"sub": [], "dub": []} gives a
        // present MovieLinkDownload with two empty lists, while [] leaves the optional empty.
        if (links.json && !links.json->is_array())
            m.movie_link_download = object<MovieLinkDownload>(links);
    } else {
        // Just one of the two link members is filled for a title: a film keeps link_download
        // empty, and a series keeps movie_link_download absent.
        m.link_download = list<LinkDownload>(links);
    }
    m.articles = list<Article>(at(j, "articles"));
    // The elements of this list and of the other rawList fields are kept as JSON, so code using
    // them must check the type of each element itself.
    m.tags = rawList(at(j, "tags"));
    m.actors = list<Info>(at(j, "actors"));
    m.directors = list<Info>(at(j, "directors"));
    m.genres = list<Article>(at(j, "genres"));
    // These entries are full Posts, so they also accept the second key names that Post::fromJson
    // knows.
    m.collection = list<Post>(at(j, "collection"));
    m.special_category = rawList(at(j, "special_category"));
    m.theme = rawList(at(j, "theme"));
    m.sorte_show_app = rawList(at(j, "sorte_show_app"));
    m.type_show_sliders_app = rawList(at(j, "type_show_sliders_app"));
    m.type_bundel_by_movies_series = rawList(at(j, "type_bundel_by_movies_series"));
    m.movie_introduction = rawList(at(j, "movie_introduction"));
    m.ads = rawList(at(j, "ads"));
    m.related = list<Post>(at(j, "related"));
    return m;
}

Json PostDetailsModel::toJson() const
{
    Json j = Json::object();
    j["id"] = put(id);
    // Written from the decided bool, not from what the service sent, so an absent or odd value
    // comes out as needing a subscription.
    j["is_vip"] = put(is_vip);
    j["post_type"] = put(post_type);
    j["title"] = put(title);
    j["year"] = put(year);
    j["visit"] = put(visit);
    // price and type_like hold raw JSON and are assigned without conversion, so a numeric price
    // stays a number and a text price stays text.
    j["price"] = price;
    j["country_name"] = put(country_name);
    j["average_likes"] = put(average_likes);
    j["imdb_link"] = put(imdb_link);
    j["imdb_rate"] = put(imdb_rate);
    j["excerpt"] = put(excerpt);
    j["release_time"] = put(release_time);
    j["release_text"] = put(release_text);
    j["update_text"] = put(update_text);
    j["update_text_app"] = put(update_text_app);
    j["stars"] = put(stars);
    j["movie_demo"] = put(movie_demo);
    j["dubble"] = put(dubble);
    j["subtitle"] = put(subtitle);
    j["image"] = put(image);
    j["movie_ages"] = put(movie_ages);
    j["movie_logo"] = put(movie_logo);
    j["movie_bg"] = put(movie_bg);
    j["movie_mobile_bg"] = put(movie_mobile_bg);
    j["movie_gallery_list"] = put(movie_gallery_list);
    j["content"] = put(content);
    j["createdAt"] = put(createdAt);
    j["season"] = put(season);
    j["episode"] = put(episode);
    j["is_bookmark"] = put(is_bookmark);
    j["type_like"] = type_like;
    j["comments"] = put(comments);
    // For a film this is the empty list that fromJson left, so its links live just in
    // movie_link_download and do not come back from this output.
    j["link_download"] = put(link_download);
    j["articles"] = put(articles);
    j["tags"] = put(tags);
    j["actors"] = put(actors);
    j["directors"] = put(directors);
    j["genres"] = put(genres);
    j["collection"] = put(collection);
    j["special_category"] = put(special_category);
    j["theme"] = put(theme);
    j["sorte_show_app"] = put(sorte_show_app);
    j["type_show_sliders_app"] = put(type_show_sliders_app);
    j["type_bundel_by_movies_series"] = put(type_bundel_by_movies_series);
    j["movie_introduction"] = put(movie_introduction);
    j["ads"] = put(ads);
    j["related"] = put(related);
    return j;
}

} // namespace tavora::home
