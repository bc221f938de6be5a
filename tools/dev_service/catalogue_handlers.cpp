/*
 * Answers the service's catalogue requests: ready-made feeds, filtered lists, single titles and
 * people, and the small actions a viewer takes on a title. Handlers check their input, look things
 * up in the constant catalogue and render JSON with a context made from the request. Viewer data
 * lives in the shared AccountStore and is reached through withUser(), whose callback runs while
 * the store's mutex is held. That mutex is not recursive, so the callbacks here make no further
 * store call and copy out what is needed later. Paged lists are built in full and then cut by
 * pageOf().
 */
#include "catalogue_handlers.h"

#include "feeds.h"
#include "http_util.h"
#include "request_helpers.h"

#include <algorithm>
#include <cctype>

namespace devservice {
namespace {

AccountStore& accounts(const RequestContext& ctx)
{
    return ctx.state.accounts;
}
std::string authorization(const httplib::Request& req)
{
    return req.get_header_value("Authorization");
}

// Works byte by byte, which suits the English titles. The cast to unsigned char is needed because
// tolower is undefined for negative values, and the bytes of Persian text can be negative as plain
// char.
std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// The values of "key[0]", "key[1]", ... in index order.
std::vector<std::string> listParam(const httplib::Request& req, const std::string& key)
{
    std::vector<std::string> out;
    // Stops at the first missing index: with genres[0] and genres[2] sent, only genres[0] is read.
    for (int i = 0; req.has_param(key + "[" + std::to_string(i) + "]"); ++i)
        out.push_back(req.get_param_value(key + "[" + std::to_string(i) + "]"));
    return out;
}

// An empty wanted list means the filter was not sent, so it lets everything through. Ids are
// compared as text, so a value that is not a number simply matches nothing and causes no error.
bool anyOf(const std::vector<std::string>& wanted, const std::vector<long long>& have)
{
    if (wanted.empty())
        return true;
    for (const auto& w : wanted) {
        for (long long h : have) {
            if (w == std::to_string(h))
                return true;
        }
    }
    return false;
}

// An id that cannot be read and an id nobody has both end in the same 404. The person's own
// director flag is not checked here; the route alone decides asDirector.
void sendPeople(const RequestContext& ctx, const httplib::Request& req, httplib::Response& res, bool asDirector,
                const std::string& prefix)
{
    const auto id = pathId(req, prefix);
    const Person* person = id ? catalogue().person(*id) : nullptr;
    if (!person) {
        setMessage(res, 404, "شخصی با این شناسه پیدا نشد");
        return;
    }
    setOrderedJson(res, 200, personAnswer(*person, asDirector, contextOf(ctx, req)));
}

} // namespace

void handleIndex(const RequestContext& ctx, const httplib::Request& req, httplib::Response& res)
{
    setOrderedJson(res, 200, homeFeed(contextOf(ctx, req)));
}

void handleMovieFeed(const RequestContext& ctx, const httplib::Request& req, httplib::Response& res)
{
    setOrderedJson(res, 200, movieFeed(contextOf(ctx, req)));
}

void handleSerialFeed(const RequestContext& ctx, const httplib::Request& req, httplib::Response& res)
{
    setOrderedJson(res, 200, serialFeed(contextOf(ctx, req)));
}

void handleAppUpdate(const RequestContext& ctx, const httplib::Request& req, httplib::Response& res)
{
    setOrderedJson(res, 200, appUpdate(contextOf(ctx, req)));
}

// Picks a pool of titles, drops those that fail a filter, sorts the rest and renders them. The
// filters are joined by "and", while the values inside one list filter are joined by "or".
void handleGetPosts(const RequestContext& ctx, const httplib::Request& req, httplib::Response& res)
{
    const auto page = queryNumber(req, "page", 1);
    const auto perPage = queryNumber(req, "per_page", 30);
    // The defaults 0 and 9999 let every catalogue year through, so the year test below needs no
    // special case for an absent limit.
    const auto minYear = queryNumber(req, "minyear", 0);
    const auto maxYear = queryNumber(req, "maxyear", 9999);
    if (!page || !perPage || !minYear || !maxYear) {
        setMessage(res, 400, "page, per_page, minyear و maxyear باید عدد باشند");
        return;
    }
    const auto articles = listParam(req, "articles");
    const auto countries = listParam(req, "countries");
    const auto genres = listParam(req, "genres");
    const auto dubble = listParam(req, "dubble");
    const std::string search = lower(req.get_param_value("search"));
    const std::string postType = req.get_param_value("post_type");
    const std::string order = req.get_param_value("order");
    const std::string special = req.get_param_value("is_special");
    const std::string theme = req.get_param_value("theme");
    const std::string collection = req.get_param_value("collection");

    std::vector<const Title*> pool;
    if (req.get_param_value("recent_view") == "true") {
        std::vector<long long> recent;
        // Only the ids are copied under the store's lock; the catalogue lookups happen after it is
        // released. A false return means nobody is signed in, and there is no history to show.
        if (!accounts(ctx).withUser(authorization(req), [&](User& u) { recent = u.recentViews; })) {
            refuseUnsigned(res);
            return;
        }
        for (long long id : recent) {
            if (const Title* t = catalogue().title(id))
                pool.push_back(t);
        }
    } else {
        for (const auto& t : catalogue().titles)
            pool.push_back(&t);
    }

    std::vector<const Title*> found;
    for (const Title* t : pool) {
        const bool mainKind = t->postType == "movies" || t->postType == "series";
        // Without post_type the list holds films and series only, unless an articles filter is
        // given; then box entries may pass as well. Asking for category 192267 alone thus finds
        // four films and the six "bloger" entries.
        if (postType.empty() ? (!mainKind && articles.empty()) : t->postType != postType)
            continue;
        // The Persian title is searched with the text exactly as sent, the English one with both
        // sides in lower case, so "shadow" finds The Silent Shadow.
        if (!search.empty() && t->title.find(req.get_param_value("search")) == std::string::npos &&
            lower(t->titleEn).find(search) == std::string::npos)
            continue;
        // Box entries have no genres and keep country 0, so a genre filter or a real country id
        // removes them.
        if (!anyOf(articles, t->articles) || !anyOf(countries, {t->country}) || !anyOf(genres, t->genres))
            continue;
        // Asking for both "dub" and "sub" accepts a title that has either one. A list with neither
        // word in it leaves no title at all.
        const bool dubOk = std::find(dubble.begin(), dubble.end(), "dub") != dubble.end() && t->dubbed;
        const bool subOk = std::find(dubble.begin(), dubble.end(), "sub") != dubble.end() && t->subtitled;
        if (!dubble.empty() && !dubOk && !subOk)
            continue;
        if (t->year < *minYear || t->year > *maxYear)
            continue;
        // Only the exact words "true" and "false" filter; any other value, or none, keeps both
        // sorts of title.
        if ((special == "true" && !t->special) || (special == "false" && t->special))
            continue;
        // The check for an empty theme is needed because a list holding one empty string is not an
        // empty list, and anyOf() would then reject every title.
        if (!theme.empty() && !anyOf({theme}, t->themes))
            continue;
        // Films outside a collection carry 0, so collection=0 selects everything that belongs to
        // none.
        if (!collection.empty() && collection != std::to_string(t->collection))
            continue;
        found.push_back(t);
    }
    // The viewer's history keeps its own order (newest first) unless another is asked.
    auto newest = [](const Title* a, const Title* b) { return a->createdAt > b->createdAt; };
    // The sorts are stable, so equal titles keep their pool order. Ratings are compared as text,
    // which works while they have one digit before the point: "10.0" would come after "5.0". Box
    // entries have an empty rating and go last.
    if (order == "yearnew")
        std::stable_sort(found.begin(), found.end(), [](auto a, auto b) { return a->year < b->year; });
    else if (order == "yearold")
        std::stable_sort(found.begin(), found.end(), [](auto a, auto b) { return a->year > b->year; });
    else if (order == "imdb")
        std::stable_sort(found.begin(), found.end(), [](auto a, auto b) { return a->imdb > b->imdb; });
    else if (order == "new" || req.get_param_value("recent_view") != "true")
        std::stable_sort(found.begin(), found.end(), newest);

    const RenderContext rc = contextOf(ctx, req);
    Json all = Json::array();
    for (const Title* t : found)
        all.push_back(postItem(*t, rc));
    setOrderedJson(res, 200, pageOf(all, *page, *perPage));
}

void handleTaxonomy(const RequestContext& ctx, const httplib::Request& req, httplib::Response& res)
{
    const std::string prefix = "/wp-json/api/v1/get-all-categories/";
    // Relies on the route having matched the prefix: substr() only skips that many characters, so
    // a path ending in /genres leaves "genres".
    const std::string taxonomy = req.path.substr(prefix.size());
    const auto page = queryNumber(req, "page", 1);
    const auto perPage = queryNumber(req, "per_page", 15);
    if (!page || !perPage) {
        setMessage(res, 400, "page و per_page باید عدد باشند");
        return;
    }
    // Maps the public name to its list. The theme list goes by the singular "theme", and a name
    // not listed here, "collections" included, becomes a 404.
    const std::vector<Term>* terms = taxonomy == "genres"      ? &catalogue().genres
                                     : taxonomy == "countries" ? &catalogue().countries
                                     : taxonomy == "articles"  ? &catalogue().articles
                                     : taxonomy == "theme"     ? &catalogue().themes
                                                               : nullptr;
    if (!terms) {
        setMessage(res, 404, "طبقه بندی " + taxonomy + " وجود ندارد");
        return;
    }
    // Only article categories ever have main set, so is_main=1 gives ids 15 to 20 for articles and
    // an empty list for the other taxonomies.
    const bool mainOnly = req.get_param_value("is_main") == "1";
    const RenderContext rc = contextOf(ctx, req);
    Json all = Json::array();
    for (const Term& t : *terms) {
        if (!mainOnly || t.main)
            all.push_back(termItem(t, titlesIn(taxonomy, t.id), rc));
    }
    setOrderedJson(res, 200, pageOf(all, *page, *perPage));
}

void handleDataActor(const RequestContext& ctx, const httplib::Request& req, httplib::Response& res)
{
    sendPeople(ctx, req, res, false, "/wp-json/api/v1/data-actor/");
}

void handleDataDirector(const RequestContext& ctx, const httplib::Request& req, httplib::Response& res)
{
    sendPeople(ctx, req, res, true, "/wp-json/api/v1/data-director/");
}

void handleAllActors(const RequestContext& ctx, const httplib::Request& req, httplib::Response& res)
{
    const auto page = queryNumber(req, "page", 1);
    const auto perPage = queryNumber(req, "per_page", 30);
    if (!page || !perPage) {
        setMessage(res, 400, "page و per_page باید عدد باشند");
        return;
    }
    const bool starsOnly = req.get_param_value("is_stars") == "true";
    const RenderContext rc = contextOf(ctx, req);
    Json all = Json::array();
    for (const auto& p : catalogue().people) {
        // Directors sit in the same list and are always left out. With is_stars=true, 18 of the 24
        // actors remain.
        if (!p.director && (!starsOnly || p.star))
            all.push_back(personItem(p, rc));
    }
    setOrderedJson(res, 200, pageOf(all, *page, *perPage));
}

void handleDirectors(const RequestContext& ctx, const httplib::Request& req, httplib::Response& res)
{
    const auto page = queryNumber(req, "page", 1);
    const auto perPage = queryNumber(req, "per_page", 30);
    if (!page || !perPage) {
        setMessage(res, 400, "page و per_page باید عدد باشند");
        return;
    }
    const RenderContext rc = contextOf(ctx, req);
    Json all = Json::array();
    for (const auto& p : catalogue().people) {
        if (p.director)
            all.push_back(personItem(p, rc));
    }
    // The total counts all directors before paging, so it stays 8 however small per_page is.
    setOrderedJson(res, 200, Json{{"results", pageOf(all, *page, *perPage)}, {"total", all.size()}});
}

void handleCollections(const RequestContext& ctx, const httplib::Request& req, httplib::Response& res)
{
    const auto page = queryNumber(req, "page", 1);
    const auto perPage = queryNumber(req, "per_page", 20);
    if (!page || !perPage) {
        setMessage(res, 400, "page و per_page باید عدد باشند");
        return;
    }
    const std::string search = lower(req.get_param_value("search"));
    const RenderContext rc = contextOf(ctx, req);
    Json all = Json::array();
    for (const auto& c : catalogue().collections) {
        // An empty search keeps every collection. Otherwise the match follows the rule of
        // handleGetPosts(): Persian as sent, English in lower case, so "matrix" finds 402.
        if (search.empty() || c.name.find(req.get_param_value("search")) != std::string::npos ||
            lower(c.nameEn).find(search) != std::string::npos)
            all.push_back(collectionItem(c, rc));
    }
    setOrderedJson(res, 200, pageOf(all, *page, *perPage));
}

void handleThemes(const RequestContext& ctx, const httplib::Request& req, httplib::Response& res)
{
    const RenderContext rc = contextOf(ctx, req);
    Json all = Json::array();
    for (const auto& t : catalogue().themes)
        all.push_back(themeItem(t, rc));
    setOrderedJson(res, 200, all);
}

void handleDailyPost(const RequestContext& ctx, const httplib::Request& req, httplib::Response& res)
{
    setOrderedJson(res, 200, dailyPick(contextOf(ctx, req)));
}

void handleDataPost(const RequestContext& ctx, const httplib::Request& req, httplib::Response& res)
{
    const auto id = pathId(req, "/wp-json/api/v1/data-post/");
    const Title* title = id ? catalogue().title(*id) : nullptr;
    if (!title) {
        setMessage(res, 404, "مطلبی با این شناسه پیدا نشد");
        return;
    }
    // Fetched before withUser() so that the callback below has no need to call the store while its
    // mutex is held.
    const auto comments = accounts(ctx).comments(title->id);
    const RenderContext rc = contextOf(ctx, req);
    Json details;
    // The details are rendered inside the callback because the User pointer is protected only
    // while the lock is held. When nobody is signed in the callback never runs, and the same title
    // is rendered with a null user.
    if (!accounts(ctx).withUser(authorization(req), [&](User& u) { details = titleDetails(*title, rc, &u, comments); }))
        details = titleDetails(*title, rc, nullptr, comments);
    setOrderedJson(res, 200, details);
}

void handleTrackVisit(const RequestContext& ctx, const httplib::Request& req, httplib::Response& res)
{
    const auto body = objectBody(req, res);
    if (!body)
        return;
    const auto postId = textField(*body, "post_id", res);
    // device_type and os have to be present, but their values are not used afterwards.
    if (!postId || !textField(*body, "device_type", res) || !textField(*body, "os", res))
        return;
    // post_id arrives as text here, unlike in the handlers below that read a number. Text without
    // a leading number becomes 0, which no title has, and ends in the 404.
    const Title* title = catalogue().title(std::atoll(postId->c_str()));
    if (!title) {
        setMessage(res, 404, "مطلبی با این شناسه پیدا نشد");
        return;
    }
    // A guest's visit counts too; a signed-in viewer's also joins their history.
    accounts(ctx).withUser(authorization(req), [&](User& u) {
        // Erasing first keeps each title in the history once: visiting 1001 with a history of
        // 1003, 1001 gives 1001, 1003.
        std::erase(u.recentViews, title->id);
        u.recentViews.insert(u.recentViews.begin(), title->id);
    });
    setMessage(res, 200, "بازدید ثبت شد");
}

void handleSendComment(const RequestContext& ctx, const httplib::Request& req, httplib::Response& res)
{
    const auto body = objectBody(req, res);
    if (!body)
        return;
    const auto postId = intField(*body, "post_id", res);
    // The message is read only after post_id was accepted, so a second failure cannot write over
    // the answer to the first. The other body handlers chain their fields for the same reason.
    const auto message = postId ? textField(*body, "message", res) : std::nullopt;
    if (!message)
        return;
    std::string parent;
    // A missing parent_comment is fine and leaves parent empty, which marks a top-level comment.
    // One that is present but unreadable ends the request.
    if (body->contains("parent_comment")) {
        const auto p = textField(*body, "parent_comment", res);
        if (!p)
            return;
        parent = *p;
    }
    if (!catalogue().title(*postId) || message->empty()) {
        setMessage(res, 400, "متن نظر یا شناسه مطلب معتبر نیست");
        return;
    }
    std::string author;
    // The name is copied out so that addComment() runs after withUser() has released the mutex.
    // This check follows the one on the content, so a guest sending an empty message gets the 400
    // first.
    if (!accounts(ctx).withUser(authorization(req), [&](User& u) { author = u.displayName; })) {
        refuseUnsigned(res);
        return;
    }
    // Every comment made here carries the same fixed date, so the date cannot tell which of them
    // came first.
    accounts(ctx).addComment({{}, *postId, parent, author, *message, 1735700000});
    setMessage(res, 200, "نظر شما ثبت شد");
}

void handleAddWatchList(const RequestContext& ctx, const httplib::Request& req, httplib::Response& res)
{
    const auto body = objectBody(req, res);
    if (!body)
        return;
    const auto post = intField(*body, "post", res);
    const auto add = post ? intField(*body, "add", res) : std::nullopt;
    if (!add)
        return;
    if (!catalogue().title(*post) || (*add != 0 && *add != 1)) {
        setMessage(res, 400, "شناسه مطلب یا مقدار add معتبر نیست");
        return;
    }
    if (!accounts(ctx).withUser(authorization(req), [&](User& u) {
            // Removing first serves both cases: add=0 is then done, and add=1 puts the title at
            // the front without a duplicate. Repeating a request is harmless, though a repeated
            // add moves the title back to the front.
            std::erase(u.watchList, *post);
            if (*add == 1)
                u.watchList.insert(u.watchList.begin(), *post);
        })) {
        refuseUnsigned(res);
        return;
    }
    setMessage(res, 200, *add ? "به لیست تماشا اضافه شد" : "از لیست تماشا حذف شد");
}

void handleSeeSeries(const RequestContext& ctx, const httplib::Request& req, httplib::Response& res)
{
    const auto body = objectBody(req, res);
    if (!body)
        return;
    const auto product = intField(*body, "product_id", res);
    const auto season = product ? intField(*body, "id_season", res) : std::nullopt;
    const auto type = season ? textField(*body, "type", res) : std::nullopt;
    if (!type)
        return;
    std::optional<long long> part;
    // Tells an absent id_part, which means the whole season is meant, from one that is present but
    // unreadable, which ends the request.
    if (body->contains("id_part") && !(part = intField(*body, "id_part", res)))
        return;
    if (*type != "add" && *type != "remove") {
        setMessage(res, 400, "type باید add یا remove باشد");
        return;
    }
    if (!accounts(ctx).withUser(authorization(req), [&](User& u) {
            // Marks are stored by season or episode id alone. product_id must be sent but is not
            // kept, and id_season is required yet ignored once id_part is given. Both are sets, so
            // adding twice or removing an absent id changes nothing.
            auto& marks = part ? u.seenEpisodes : u.seenSeasons;
            const long long id = part ? *part : *season;
            if (*type == "add")
                marks.insert(id);
            else
                marks.erase(id);
        })) {
        refuseUnsigned(res);
        return;
    }
    setMessage(res, 200, "ثبت شد");
}

void handleReport(const RequestContext& ctx, const httplib::Request& req, httplib::Response& res)
{
    const auto body = objectBody(req, res);
    if (!body)
        return;
    const auto postId = intField(*body, "post_id", res);
    if (!postId || !textField(*body, "message", res))
        return;
    // The empty callback uses withUser() purely as a sign-in check. The report's text must be
    // present but is not stored.
    if (!accounts(ctx).withUser(authorization(req), [](User&) {})) {
        refuseUnsigned(res);
        return;
    }
    setMessage(res, 200, "گزارش شما ثبت شد");
}

} // namespace devservice
