/*
 * Builds the service's curated JSON answers from the catalogue and from fixed texts. Each feed
 * repeats one cycle: section() makes an empty section, posts() or people() fills it from the
 * catalogue, and numbered() stamps its position before it is appended, so the order of the code is
 * the order in the answer. RenderContext is handed down to the item builders and supplies the
 * prefix for picture addresses. The plan functions form a separate chain, in which the plan list
 * is the single source for prices and discounts.
 */
#include "feeds.h"

#include <algorithm>
#include <optional>

namespace devservice {
namespace {

// Every section carries the same keys. An optional argument left empty becomes JSON null rather
// than "", while `posts` and `terms` start as empty arrays, so callers can append to them or leave
// them alone. The taxonomy pair is only written out; it does not select the posts.
Json section(const std::string& title, const std::string& type, const std::string& typeSlider = "",
             const std::string& color = "", const std::string& taxonomy = "", const std::string& taxonomyId = "")
{
    Json s;
    s["sort"] = "0";
    s["title"] = title;
    s["type"] = type;
    s["type_slider"] = typeSlider.empty() ? Json(nullptr) : Json(typeSlider);
    s["color"] = color.empty() ? Json(nullptr) : Json(color);
    s["taxonomy"] = taxonomy.empty() ? Json(nullptr) : Json(taxonomy);
    s["taxonomy_id"] = taxonomyId.empty() ? Json(nullptr) : Json(taxonomyId);
    s["posts"] = Json::array();
    s["terms"] = Json::array();
    return s;
}

// Takes the first `limit` titles that satisfy `pred`, in catalogue order, with no sorting. Once
// the list is full, the size test comes first and `pred` is not called again. Fewer matches give a
// shorter list, and none gives an empty array.
template <class Pred> Json posts(const RenderContext& ctx, Pred pred, std::size_t limit = 12)
{
    Json out = Json::array();
    for (const auto& t : catalogue().titles) {
        if (out.size() < limit && pred(t))
            out.push_back(postItem(t, ctx));
    }
    return out;
}

// Titles of other post types, such as "trales_box" or "bloger", are neither film nor series, so
// sections that use these two tests leave them out.
bool film(const Title& t)
{
    return t.postType == "movies";
}
bool series(const Title& t)
{
    return t.postType == "series";
}
bool has(const std::vector<long long>& ids, long long id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The flag must equal the person's own: true gives directors only, false everyone else. The limit
// of 12 counts the people kept, not those looked at.
Json people(const RenderContext& ctx, bool directors)
{
    Json out = Json::array();
    for (const auto& p : catalogue().people) {
        if (p.director == directors && out.size() < 12)
            out.push_back(personItem(p, ctx));
    }
    return out;
}

// Increments before writing, so the first section gets "1", as text like the "0" it replaces. The
// section is taken by value: the caller's copy keeps its old number and must be rebuilt with
// section() before the next use, or posts and terms would carry over.
Json numbered(Json s, int& sort)
{
    s["sort"] = std::to_string(++sort);
    return s;
}

} // namespace

Json homeFeed(const RenderContext& ctx)
{
    int sort = 0;
    Json feed = Json::array();
    // The first section feeds the carousel: specials with their backdrops and previews.
    Json s = section("پیشنهاد ویژه", "special", "slider", "", "special", "1");
    // The flag alone is not enough here: a special title of another post type is kept out by the
    // film or series test.
    s["posts"] = posts(
        ctx, [](const Title& t) { return t.special && (film(t) || series(t)); }, 8);
    feed.push_back(numbered(s, sort));

    s = section("تازه ترین ها", "category", "horizontal", "", "order", "new");
    s["posts"] = posts(ctx, film);
    feed.push_back(numbered(s, sort));

    s = section("دوبله فارسی", "category", "colored", "#1E3A5F", "articles", "15");
    // Chosen by the title's own dubbed flag, not by membership of the article term named in the
    // section.
    s["posts"] = posts(ctx, [](const Title& t) { return film(t) && t.dubbed; });
    feed.push_back(numbered(s, sort));

    s = section("ستارگان", "stars");
    s["posts"] = people(ctx, false);
    feed.push_back(numbered(s, sort));

    s = section("سریال های روز", "category", "serial", "", "articles", "17");
    s["posts"] = posts(ctx, series, 12);
    feed.push_back(numbered(s, sort));

    // Sent with empty posts and terms; the pick itself is built separately by dailyPick.
    feed.push_back(numbered(section("پیشنهاد روز", "movie_introduction_box"), sort));

    s = section("مضمون ها", "mazmon", "", "", "theme", "301");
    for (const auto& theme : catalogue().themes)
        s["terms"].push_back(sectionTerm(theme, ctx));
    // The terms list every theme, but the posts belong to theme 301 alone. The number here repeats
    // the taxonomy id given as text above, so the two must change together.
    s["posts"] = posts(
        ctx, [](const Title& t) { return has(t.themes, 301); }, 8);
    feed.push_back(numbered(s, sort));

    s = section("تریلرها", "trales");
    s["posts"] = posts(ctx, [](const Title& t) { return t.postType == "trales_box"; });
    feed.push_back(numbered(s, sort));

    s = section("دسته بندی ها", "all_category");
    for (const auto& term : catalogue().articles) {
        if (term.main)
            s["terms"].push_back(sectionTerm(term, ctx));
    }
    feed.push_back(numbered(s, sort));

    s = section("ویدیو بلاگ", "bloger");
    s["posts"] = posts(ctx, [](const Title& t) { return t.postType == "bloger"; });
    feed.push_back(numbered(s, sort));

    s = section("یوتیوب", "youtube");
    s["posts"] = posts(ctx, [](const Title& t) { return t.postType == "youtube"; });
    feed.push_back(numbered(s, sort));

    s = section("کالکشن ها", "collection");
    for (const auto& c : catalogue().collections)
        s["posts"].push_back(collectionItem(c, ctx));
    feed.push_back(numbered(s, sort));

    // Directors come under "director", not "posts".
    s = section("کارگردانان", "director");
    // section() has already put an empty `posts` array in; without the erase it would be sent
    // beside `director`.
    s.erase("posts");
    s["director"] = people(ctx, true);
    feed.push_back(numbered(s, sort));

    s = section("فیلم های معمایی", "mazmon_post", "", "", "theme", "306");
    s["posts"] = posts(ctx, [](const Title& t) { return has(t.themes, 306); });
    feed.push_back(numbered(s, sort));

    s = section("پادکست ها", "podcast"); // a kind this client does not show
    // Reuses the first three entries of the blog section under another type.
    s["posts"] = posts(
        ctx, [](const Title& t) { return t.postType == "bloger"; }, 3);
    feed.push_back(numbered(s, sort));

    s = section("برترین های IMDB", "category", "vertical", "", "order", "imdb");
    s["posts"] = posts(ctx, [](const Title& t) { return film(t) && t.imdb >= "8.0"; });
    feed.push_back(numbered(s, sort));

    s = section("پیشنهادهای ویژه", "special", "colored", "#5A1E3A", "special", "1");
    s["posts"] = posts(ctx, [](const Title& t) { return t.special && film(t); });
    feed.push_back(numbered(s, sort));
    return feed;
}

Json movieFeed(const RenderContext& ctx)
{
    int sort = 0;
    Json feed = Json::array();
    Json s = section("فیلم های منتخب", "category", "slider", "", "articles", "15");
    s["posts"] = posts(
        ctx, [](const Title& t) { return film(t) && t.special; }, 8);
    feed.push_back(numbered(s, sort));
    // Only the first element is spelled as a pair: it fixes the list's type, and the braced ones
    // after it convert to it.
    for (const auto& [genre, slider] :
         {std::pair{12LL, "horizontal"}, {40LL, "vertical"}, {42LL, "horizontal"}, {41LL, "vertical"}}) {
        // Each id in the list must be a genre of the catalogue, because the name is read straight
        // through this pointer.
        const Term* g = catalogue().find(catalogue().genres, genre);
        s = section("فیلم های " + g->name, "category", slider, "", "genres", std::to_string(genre));
        s["posts"] = posts(ctx, [genre](const Title& t) { return film(t) && has(t.genres, genre); });
        feed.push_back(numbered(s, sort));
    }
    s = section("دوبله فارسی", "category", "colored", "#1E5F3A", "articles", "15");
    s["posts"] = posts(ctx, [](const Title& t) { return film(t) && t.dubbed; });
    feed.push_back(numbered(s, sort));
    s = section("فیلم های ایرانی", "category", "vertical", "", "articles", "16");
    s["posts"] = posts(ctx, [](const Title& t) { return film(t) && has(t.articles, 16); });
    feed.push_back(numbered(s, sort));
    s = section("تریلر فیلم ها", "trales");
    s["posts"] = posts(
        ctx, [](const Title& t) { return t.postType == "trales_box"; }, 4);
    feed.push_back(numbered(s, sort));
    return feed;
}

Json serialFeed(const RenderContext& ctx)
{
    int sort = 0;
    Json feed = Json::array();
    Json s = section("سریال های منتخب", "category", "slider", "", "articles", "17");
    s["posts"] = posts(
        ctx, [](const Title& t) { return series(t) && t.id % 2 == 0; }, 8);
    feed.push_back(numbered(s, sort));
    s = section("تازه های سریال", "category", "serial", "", "order", "new");
    s["posts"] = posts(ctx, series, 20);
    feed.push_back(numbered(s, sort));
    s = section("سریال های دوبله", "category", "colored", "#3A1E5F", "articles", "17");
    s["posts"] = posts(ctx, [](const Title& t) { return series(t) && t.dubbed; });
    feed.push_back(numbered(s, sort));
    s = section("سریال های ایرانی", "category", "horizontal", "", "articles", "18");
    s["posts"] = posts(ctx, [](const Title& t) { return series(t) && has(t.articles, 18); });
    feed.push_back(numbered(s, sort));
    return feed;
}

Json dailyPick(const RenderContext& ctx)
{
    // kDailyPickId must name a title in the catalogue, as the result is dereferenced at once.
    const Title& t = *catalogue().title(kDailyPickId);
    return {{"daily_post", true},
            {"id", t.id},
            {"title", t.title},
            {"content", t.excerpt},
            {"why_watch", "بازی های درخشان، فیلمبرداری چشم نواز و پایانی که تا مدت ها در ذهن می ماند."},
            {"image", ctx.images + t.backdrop},
            {"created_at", "2025-01-01 09:00:00"},
            {"post_type", t.postType}};
}

Json appUpdate(const RenderContext& ctx)
{
    // Version numbers are sent as text. Colours come in two forms, with a leading '#' on the first
    // button and without on the second, so a reader of this answer meets both.
    return {{"image", ctx.images + "backdrop-1280x720.jpg"},
            {"title", "نسخه جدید تاورا"},
            {"description", "نسخه جدید برنامه با پخش روان تر و رفع اشکال ها آماده دریافت است."},
            {"buttons", Json::array({{{"label", "دانلود مستقیم"},
                                      {"link", "https://tavora.example/download"},
                                      {"textColor", "#000000"},
                                      {"backgroundColor", "#F5B70A"}},
                                     {{"label", "کانال تلگرام"},
                                      {"link", "https://t.me/tavora_example"},
                                      {"textColor", "FFFFFF"},
                                      {"backgroundColor", "229ED9"}}})},
            {"new_version", "2"},
            {"min_version", "1"},
            {"telegram_support", "https://t.me/tavora_support"},
            {"whatsapp_support", "https://wa.me/989120000000"},
            {"telegram_address", "https://t.me/tavora_example"},
            {"instagram_address", "https://instagram.com/tavora_example"}};
}

Json textPlan()
{
    return {{"telegram_support", "https://t.me/tavora_support"},
            {"whatsapp_support", "https://wa.me/989120000000"},
            {"daily_post_where_to_go", "برای تماشای این فیلم به صفحه فیلم بروید."},
            {"daily_post_film_not_found", "امروز پیشنهادی ثبت نشده است."},
            {"plan_text", "با خرید اشتراک به همه فیلم ها و سریال ها دسترسی دارید."}};
}

Json plans()
{
    // A `price_off` of 0 means no reduction; otherwise it is the price to pay, not the amount
    // taken off. Plans are looked up by id, so their order here is free.
    return Json::array({
        {{"id", 1}, {"name", "اشتراک یک ماهه"}, {"month", "۱ ماه"}, {"price", 120000}, {"price_off", 0}},
        {{"id", 5}, {"name", "اشتراک یک ماهه نوروزی"}, {"month", "۱ ماه"}, {"price", 120000}, {"price_off", 90000}},
        {{"id", 2}, {"name", "اشتراک سه ماهه"}, {"month", "۳ ماه"}, {"price", 330000}, {"price_off", 300000}},
        {{"id", 3}, {"name", "اشتراک شش ماهه"}, {"month", "۶ ماه"}, {"price", 600000}, {"price_off", 540000}},
        {{"id", 4}, {"name", "اشتراک یک ساله"}, {"month", "۱۲ ماه"}, {"price", 1100000}, {"price_off", 0}},
    });
}

// Gives what a plan costs before any code: plan 5 has a reduced price and gives 90000, plan 1 has
// none and gives 120000. An unknown id gives 0, which discountFor takes as "no such plan", so a
// free plan could not be told apart.
long long planPrice(long long planId)
{
    for (const auto& p : plans()) {
        if (p["id"] == planId)
            return p["price_off"].get<long long>() ? p["price_off"].get<long long>() : p["price"].get<long long>();
    }
    return 0;
}

std::optional<Json> discountFor(long long planId, const std::string& code)
{
    const long long price = planPrice(planId);
    if (!price)
        return std::nullopt;
    // Codes work on the already reduced price and must match exactly, case included. For plan 2,
    // at 300000, the percentage code takes 60000 and leaves 240000. The fixed code is capped at
    // the price, so `price_pay` cannot go below zero.
    long long discount = 0;
    if (code == "TAVORA20")
        discount = price * 20 / 100;
    else if (code == "OFF50000")
        discount = std::min(price, 50000LL);
    else
        return std::nullopt;
    return Json{{"discount", discount}, {"price_pay", price - discount}, {"message", "کد تخفیف اعمال شد"}};
}

Json avatars(const RenderContext& ctx)
{
    Json out = Json::array();
    // Ids 1 to 4 use the person pictures and 5 and 6 the portraits, so 5 gives "portrait-05.svg".
    // The literal '0' pads single digits only.
    for (int i = 1; i <= 6; ++i)
        out.push_back({{"id", std::to_string(i)},
                       {"url", ctx.images + (i <= 4 ? "person-0" + std::to_string(i) + ".png"
                                                    : "portrait-0" + std::to_string(i) + ".svg")}});
    out.push_back({{"id", "7"}, {"url", ctx.images + "avatar-128.png"}});
    return out;
}

} // namespace devservice
