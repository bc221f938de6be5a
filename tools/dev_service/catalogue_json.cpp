/*
 * Turns catalogue records into the JSON that the service answers with. renderContext derives two
 * address prefixes from the request, and the picture and video links are built on them. postItem
 * gives the short form of a title; titleDetails builds that form first, takes several values from
 * it and adds people, comments, downloads and neighbouring titles, while personAnswer lists a
 * person's titles in the same short form. Nothing is kept between calls: records are read from the
 * shared catalogue(), and the viewer and the comments come in as arguments. Some fields change
 * form with the title's id, so a given title shows the same form on each call.
 */
#include "catalogue_json.h"

#include <algorithm>
#include <map>

namespace devservice {
namespace {

// Ids without a matching term are skipped, and the separator is added only once there is text
// before it. With names A and C for ids 1 and 3, the list 1, 99, 3 gives "A, C" when 99 is
// unknown.
std::string joinNames(const std::vector<long long>& ids, const std::vector<Term>& terms)
{
    std::string out;
    for (long long id : ids) {
        if (const Term* t = catalogue().find(terms, id))
            out += (out.empty() ? "" : ", ") + t->name;
    }
    return out;
}

// An unknown country gives an empty string, not null, so country_name is a string in both postItem
// and titleDetails.
std::string countryName(const Title& t)
{
    const Term* c = catalogue().find(catalogue().countries, t.country);
    return c ? c->name : "";
}

// The latest season and episode of a series.
void seriesProgress(Json& j, const Title& t)
{
    j["season"] = t.seasons;
    j["episode"] = t.episodes;
    // Ids divisible by 3 get a text of blanks only, so 2001 has three spaces here while 2002 has a
    // real sentence. A client has to cope with both.
    j["update_text_app"] = t.id % 3 == 0 ? "   "
                                         : "قسمت " + std::to_string(t.episodes) + " فصل " + std::to_string(t.seasons) +
                                               " اضافه شد";
}

// The four numbered keys are present in each answer, and a quality that is not in the list gets an
// empty string. Episode 3 at 720 becomes "series-s01e03-720.mkv"; the season part of the name is
// fixed, so all seasons share the same clips.
Json dubLinks(const RenderContext& ctx, int episode, const std::vector<int>& qualities, bool withTopTiers)
{
    Json dub = Json::object();
    for (int q : {360, 480, 720, 1080}) {
        const bool offered = std::find(qualities.begin(), qualities.end(), q) != qualities.end();
        dub[std::to_string(q)] = offered ? Json(ctx.media + "series-s01e0" + std::to_string(episode) + "-" +
                                                std::to_string(q) + ".mkv")
                                         : Json("");
    }
    // The two top rungs point at the best clip there is.
    const std::string best = ctx.media + "series-s01e0" + std::to_string(episode) + "-1080.mkv";
    // Without the top tiers the two keys differ in kind: "4k" is null, while "1080FullHd" is an
    // empty string.
    dub["4k"] = withTopTiers ? Json(best) : Json(nullptr);
    dub["1080FullHd"] = withTopTiers ? Json(best) : Json("");
    return dub;
}

// Builds one entry per season with its episodes nested inside. The user may be null, in which case
// the "see" marks are false; otherwise they come from the user's sets of seen ids.
Json seasons(const Title& t, const RenderContext& ctx, const User* user)
{
    Json list = Json::array();
    for (int s = 1; s <= t.seasons; ++s) {
        // Ids are composed from digits: title 2001, season 2 has season id 20012, and its episode
        // 3 has 200123. The seen sets are looked up with these same numbers, so a change to the
        // formula must also be made wherever those ids are stored or read. Season and episode
        // numbers are expected to be single digits, which keeps the ids distinct.
        const long long seasonId = t.id * 10 + s;
        Json episodes = Json::array();
        for (int e = 1; e <= t.episodes; ++e) {
            const long long episodeId = t.id * 100 + s * 10 + e;
            Json ep;
            ep["id"] = episodeId;
            ep["see"] = user && user->seenEpisodes.contains(episodeId);
            ep["title"] = "قسمت " + std::to_string(e);
            // Cycles through four pictures: season 1, episode 3 gives 4 % 4 + 1, which is
            // backdrop-01.jpg.
            ep["pic"] = ctx.images + "backdrop-0" + std::to_string((e + s) % 4 + 1) + ".jpg";
            ep["content"] = "فصل " + std::to_string(s) + " قسمت " + std::to_string(e) + " از " + t.title;
            ep["play"] = nullptr;
            // The subtitled version offers fewer qualities than the dubbed one.
            ep["sub"] = dubLinks(ctx, e, {480, 720, 1080}, false);
            // Only the first season's dubbed links carry the top tiers. A title without dubbing
            // gets null here, not an object of empty links.
            ep["dub"] = t.dubbed ? dubLinks(ctx, e, {360, 480, 720, 1080}, s == 1) : Json(nullptr);
            ep["dl_link_sub"] = ctx.media + "subtitles/per.srt";
            ep["playonlinesub"] = nullptr;
            episodes.push_back(ep);
        }
        list.push_back({{"nameseason", "فصل " + std::to_string(s)},
                        {"id", seasonId},
                        {"see", user && user->seenSeasons.contains(seasonId)},
                        {"list", episodes}});
    }
    return list;
}

// Unlike a series, a film answers with an object of two lists. Both keys are there even when a
// list is empty, and only the subtitled list goes down to 360.
Json filmLinks(const Title& t, const RenderContext& ctx)
{
    Json dub = Json::array(), sub = Json::array();
    if (t.dubbed) {
        for (int q : {1080, 720, 480})
            dub.push_back({{"title", "دوبله فارسی کیفیت " + std::to_string(q)},
                           {"link", ctx.media + "film-" + std::to_string(q) + ".mkv"}});
    }
    if (t.subtitled) {
        for (int q : {1080, 720, 480, 360})
            sub.push_back({{"title", "زیرنویس چسبیده کیفیت " + std::to_string(q)},
                           {"link", ctx.media + "film-" + std::to_string(q) + ".mkv"}});
    }
    return {{"sub", sub}, {"dub", dub}};
}

// Looks each id up among the catalogue's people and keeps the order of the ids. An id without a
// person is left out, so the result can be shorter than the input.
Json infoList(const std::vector<long long>& ids, const RenderContext& ctx)
{
    Json out = Json::array();
    for (long long id : ids) {
        if (const Person* p = catalogue().person(id))
            out.push_back(
                {{"id", p->id}, {"name", p->name}, {"description", nullptr}, {"profile", ctx.images + p->picture}});
    }
    return out;
}

// Keeps the ids as well as the names, where joinNames gives one text. Ids that are not among the
// given terms are left out.
Json articleList(const std::vector<long long>& ids, const std::vector<Term>& terms)
{
    Json out = Json::array();
    for (long long id : ids) {
        if (const Term* t = catalogue().find(terms, id))
            out.push_back({{"term_id", t->id}, {"name", t->name}});
    }
    return out;
}

// Selects the comments whose parent is the given id and calls itself for the replies to each one;
// an empty parent selects the top level. A comment whose parent is not in the list appears
// nowhere. Ids must not be empty, because the call for the replies would then select the top level
// again and never end.
Json commentTree(const std::vector<StoredComment>& all, const std::string& parent, const RenderContext& ctx)
{
    Json out = Json::array();
    for (const auto& c : all) {
        if (c.parent != parent)
            continue;
        out.push_back({{"id", c.id},
                       {"avatar", ctx.images + "avatar-128.png"},
                       {"author", c.author},
                       {"content", c.content},
                       {"date", c.date},
                       {"children", commentTree(all, c.id, ctx)}});
    }
    return out;
}

} // namespace

RenderContext renderContext(const httplib::Request& req, int mediaPort)
{
    // The header is used as sent, so a port in it stays in the picture addresses. The media
    // address is a loopback one and does not depend on the host.
    std::string host = req.get_header_value("Host");
    if (host.empty())
        host = "localhost";
    return {"https://" + host + "/images/", "http://127.0.0.1:" + std::to_string(mediaPort) + "/"};
}

// Builds the fields shared by all titles first, then adds those that belong to one post type.
// titleDetails reads some of these keys back, so renaming or dropping one here affects it too.
Json postItem(const Title& t, const RenderContext& ctx)
{
    Json j;
    j["id"] = t.id;
    j["post_type"] = t.postType;
    j["title"] = t.title;
    j["name"] = t.titleEn;
    j["content"] = t.excerpt;
    j["year"] = std::to_string(t.year);
    j["visit"] = t.visit;
    j["dubble"] = t.dubbed;
    j["subtitle"] = t.subtitled;
    j["average_likes"] = t.likes;
    j["country_name"] = countryName(t);
    j["genres_name"] = joinNames(t.genres, catalogue().genres);
    // The link and the rating are null together when there is no rating. The number in the link is
    // made from the id: 1001 * 37 gives tt37037.
    j["imdb_link"] = t.imdb.empty() ? Json(nullptr) : Json("https://www.imdb.com/title/tt" + std::to_string(t.id * 37));
    j["imdb_rate"] = t.imdb.empty() ? Json(nullptr) : Json(t.imdb);
    j["image"] = ctx.images + t.poster;
    j["movie_bg"] = ctx.images + t.backdrop;
    // Even ids get a demo clip and odd ids an empty string, so both cases can be met in one list.
    j["movie_demo"] = t.id % 2 == 0 ? Json(ctx.media + "film-480.mkv") : Json("");
    // The service sends the price as a number for some titles and as a string for others.
    j["price"] = t.id % 2 == 0 ? Json(12000) : Json("15000");
    j["createdAt"] = t.createdAt;
    if (t.postType == "series")
        seriesProgress(j, t);
    if (t.postType == "trales_box")
        j["link_traler"] = ctx.media + "film-720.mkv";
    if (t.postType == "bloger")
        j["_video_url"] = ctx.media + "film-480.mkv";
    if (t.postType == "youtube") {
        j["youtube_link"] = "https://www.youtube.com/watch?v=tavora" + std::to_string(t.id);
        Json related = Json::array();
        // The three ids follow from the title's own: 4003 gives 1004, 1014 and 2004. The catalogue
        // must hold 1001 to 1020 and 2001 to 2005, because the looked-up pointer is dereferenced
        // directly. None of these may be a youtube title that leads back here, or the recursion
        // would not end.
        for (long long id : {1001LL + t.id % 10, 1011LL + t.id % 10, 2001LL + t.id % 5})
            related.push_back(postItem(*catalogue().title(id), ctx));
        j["related"] = related;
    }
    return j;
}

// The "title" key carries nameEn, and the director flag alone decides the post type.
Json personItem(const Person& p, const RenderContext& ctx)
{
    return {{"id", p.id},
            {"name", p.name},
            {"title", p.nameEn},
            {"image", ctx.images + p.picture},
            {"post_type", p.director ? "director" : "actor"}};
}

Json collectionItem(const Term& c, const RenderContext& ctx)
{
    // Counted afresh by walking all titles; each comparison adds 1 or 0.
    long long count = 0;
    for (const auto& t : catalogue().titles)
        count += t.collection == c.id;
    return {{"id", c.id},
            {"name", c.name},
            {"title", c.nameEn},
            {"image_collection", ctx.images + c.picture},
            {"image", ctx.images + c.picture},
            {"count", count}};
}

Json themeItem(const Term& theme, const RenderContext& ctx)
{
    return {{"id", theme.id},
            {"name", theme.name},
            {"title", theme.name},
            {"image", ctx.images + theme.picture},
            {"count", titlesIn("theme", theme.id)}};
}

// The caller supplies the count, because a term does not tell which taxonomy it belongs to and
// titlesIn needs to know that.
Json termItem(const Term& term, long long count, const RenderContext& ctx)
{
    return {{"term_id", term.id},
            {"name", term.name},
            {"name_en", term.nameEn},
            {"description", "همه عناوین " + term.name},
            {"count", count},
            {"term_image", ctx.images + term.picture},
            {"mazmon_image", ctx.images + term.picture}};
}

// The count is taken among "articles", so the term passed in has to come from that taxonomy for
// the number to fit.
Json sectionTerm(const Term& term, const RenderContext& ctx)
{
    return {{"term_id", term.id},
            {"name", term.name},
            {"name_en", term.nameEn},
            {"description", nullptr},
            {"count", titlesIn("articles", term.id)},
            {"term_image", ctx.images + term.picture}};
}

long long titlesIn(const std::string& taxonomy, long long termId)
{
    long long count = 0;
    for (const auto& t : catalogue().titles) {
        // Any name other than the three tested here, "countries" included, is compared with the
        // title's single country. That branch makes a temporary vector, so the whole expression
        // yields a copy, which the const reference keeps alive for the loop body.
        const std::vector<long long>& ids = taxonomy == "genres"     ? t.genres
                                            : taxonomy == "articles" ? t.articles
                                            : taxonomy == "theme"    ? t.themes
                                                                     : std::vector<long long>{t.country};
        count += std::find(ids.begin(), ids.end(), termId) != ids.end();
    }
    return count;
}

Json titleDetails(const Title& t, const RenderContext& ctx, const User* user,
                  const std::vector<StoredComment>& comments)
{
    // The item is const, and reading a const JSON object with [] requires the key to exist. Keys
    // that postItem sets only for some post types are therefore read under the same post type
    // test, or through value() with a default.
    const Json item = postItem(t, ctx);
    Json j;
    j["id"] = t.id;
    // Titles are free only where the service says "false" (sometimes as a string).
    j["is_vip"] = t.vip ? Json(true) : (t.id % 2 ? Json("false") : Json(false));
    j["post_type"] = t.postType;
    j["title"] = t.title;
    j["year"] = std::to_string(t.year);
    j["visit"] = t.visit;
    j["price"] = item["price"];
    j["country_name"] = countryName(t);
    j["average_likes"] = t.likes;
    j["imdb_link"] = item["imdb_link"];
    j["imdb_rate"] = item["imdb_rate"];
    j["excerpt"] = t.excerpt;
    j["release_time"] = nullptr;
    j["release_text"] = nullptr;
    j["update_text"] = t.postType == "series" ? Json("هر هفته یک قسمت جدید، پنجشنبه ها") : Json(nullptr);
    j["update_text_app"] = item.value("update_text_app", Json(nullptr));
    // At most the first two actors; the minimum keeps the range inside the list when a title has
    // one actor or none.
    j["stars"] = infoList(
        std::vector<long long>(t.actors.begin(), t.actors.begin() + std::min<std::size_t>(2, t.actors.size())), ctx);
    j["movie_demo"] = item["movie_demo"];
    j["dubble"] = t.dubbed;
    j["subtitle"] = t.subtitled;
    j["image"] = ctx.images + t.poster;
    j["movie_ages"] = "+13";
    j["movie_logo"] = t.id % 3 == 0 ? Json(ctx.images + "logo.svg") : Json("");
    j["movie_bg"] = ctx.images + t.backdrop;
    j["movie_mobile_bg"] = ctx.images + t.poster;
    j["movie_gallery_list"] = {ctx.images + "backdrop-01.jpg", ctx.images + "backdrop-02.jpg",
                               ctx.images + "backdrop-03.jpg"};
    j["content"] = "<p>" + t.excerpt + "</p>";
    j["createdAt"] = t.createdAt;
    j["season"] = t.postType == "series" ? Json(t.seasons) : Json(nullptr);
    j["episode"] = t.postType == "series" ? Json(t.episodes) : Json(nullptr);
    // With no user the test stops at the null check and the answer is false.
    j["is_bookmark"] = user && std::find(user->watchList.begin(), user->watchList.end(), t.id) != user->watchList.end();
    j["type_like"] = nullptr;
    // The empty parent starts the tree at the top-level comments.
    j["comments"] = commentTree(comments, "", ctx);
    // The shape of link_download depends on the post type: a list of seasons for a series, an
    // object with "sub" and "dub" for a film, and an empty list for the rest.
    if (t.postType == "series")
        j["link_download"] = seasons(t, ctx, user);
    else if (t.postType == "movies")
        j["link_download"] = filmLinks(t, ctx);
    else
        j["link_download"] = Json::array();
    j["articles"] = articleList(t.articles, catalogue().articles);
    j["tags"] = Json::array({t.titleEn, std::to_string(t.year)});
    j["actors"] = infoList(t.actors, ctx);
    j["directors"] = infoList(t.directors, ctx);
    j["genres"] = articleList(t.genres, catalogue().genres);
    Json collection = Json::array();
    // Zero means no collection; without this test, a title outside any collection would list all
    // the others that are outside one. The title itself is part of its own collection's list.
    if (t.collection) {
        for (const auto& other : catalogue().titles) {
            if (other.collection == t.collection)
                collection.push_back(postItem(other, ctx));
        }
    }
    j["collection"] = collection;
    j["special_category"] = Json::array();
    j["theme"] = Json::array();
    for (long long id : t.themes)
        j["theme"].push_back(id);
    j["sorte_show_app"] = Json::array();
    j["type_show_sliders_app"] = Json::array();
    j["type_bundel_by_movies_series"] = Json::array();
    j["movie_introduction"] = Json::array();
    j["ads"] = Json::array();
    Json related = Json::array();
    // Each related id must exist in the catalogue, since the pointer is dereferenced directly. For
    // a youtube title this list is replaced further down by the one postItem made.
    for (long long id : t.related)
        related.push_back(postItem(*catalogue().title(id), ctx));
    j["related"] = related;
    if (t.postType == "bloger")
        j["_video_url"] = item["_video_url"];
    if (t.postType == "youtube") {
        j["youtube_link"] = item["youtube_link"];
        j["related"] = item["related"];
    }
    if (t.postType == "trales_box")
        j["link_traler"] = item["link_traler"];
    return j;
}

Json personAnswer(const Person& p, bool asDirector, const RenderContext& ctx)
{
    Json movies = Json::array();
    for (const auto& t : catalogue().titles) {
        // The person's own flag picks the list, not asDirector. A director asked for as an actor
        // thus still gets the titles they directed, though the name is null.
        const auto& ids = p.director ? t.directors : t.actors;
        if (std::find(ids.begin(), ids.end(), p.id) != ids.end())
            movies.push_back(postItem(t, ctx));
    }
    // An actor page of a director carries no name: the client then asks for the director.
    const bool named = asDirector || !p.director;
    // Only the "name" field is withheld; the description still contains the name in both cases.
    Json info = {{"id", p.id},
                 {"name", named ? Json(p.name) : Json(nullptr)},
                 {"description", "<p><b>" + p.name + "</b> (" + p.nameEn + ") بازیگر و فیلمساز ایرانی است. " +
                                     "<a href=\"https://example.org/" + std::to_string(p.id) + "\">بیشتر</a></p>"},
                 {"profile", ctx.images + p.picture}};
    return {{"info", info}, {"movies", movies}};
}

} // namespace devservice
