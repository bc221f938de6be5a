/*
 * Generates the whole catalogue from small word lists and index arithmetic, with no randomness and
 * no files read. catalogue() runs build() on its first call and keeps the result for the life of
 * the process. build() fills the term lists and people, then the titles, and links related titles
 * last because that step needs the full list. Titles refer to terms and people by id, so the
 * arithmetic in filmOrSeries() has to stay in step with the order of the lists. The single-item
 * lookups return pointers into the vectors, or nullptr for an unknown id.
 */
#include "catalogue_data.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace devservice {
namespace {

// Word lists the titles and names are built from.
const std::array<const char*, 12> kNounsFa = {"سایه", "راز",   "شب",    "جاده",    "رود", "قلعه",
                                              "آینه", "باران", "ستاره", "کوهستان", "شهر", "دریا"};
// Matches kNounsFa position by position, since filmOrSeries() picks both words with one index. The
// adjectives, first names and last names below are paired in the same way.
const std::array<const char*, 12> kNounsEn = {"Shadow", "Secret", "Night", "Road",     "River", "Castle",
                                              "Mirror", "Rain",   "Star",  "Mountain", "City",  "Sea"};
const std::array<const char*, 7> kAdjFa = {"خاموش", "گمشده", "آخر", "سرخ", "پنهان", "بی‌پایان", "طلایی"};
const std::array<const char*, 7> kAdjEn = {"Silent", "Lost", "Last", "Red", "Hidden", "Endless", "Golden"};
const std::array<const char*, 8> kFirstFa = {"علی", "سارا", "مریم", "رضا", "نیما", "لیلا", "کاوه", "شیرین"};
const std::array<const char*, 8> kFirstEn = {"Ali", "Sara", "Maryam", "Reza", "Nima", "Leila", "Kaveh", "Shirin"};
const std::array<const char*, 6> kLastFa = {"کریمی", "رحمانی", "احمدی", "نوری", "صالحی", "مرادی"};
const std::array<const char*, 6> kLastEn = {"Karimi", "Rahmani", "Ahmadi", "Nouri", "Salehi", "Moradi"};

// Pads the number to at least two digits, so "tile", 3 and "jpg" give tile-03.jpg. snprintf cuts a
// name longer than 63 characters instead of overrunning the buffer.
std::string numbered(const char* stem, int n, const char* ext)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%s-%02d.%s", stem, n, ext);
    return buffer;
}

// Ids and names are paired by position. filmOrSeries() repeats the same id list and tests for 45,
// Animation, so a new order or id here has to be carried over there.
std::vector<Term> genres()
{
    const std::array<std::pair<const char*, const char*>, 12> names = {{
        {"اکشن", "Action"},
        {"درام", "Drama"},
        {"کمدی", "Comedy"},
        {"علمی تخیلی", "Sci-Fi"},
        {"جنایی", "Crime"},
        {"ترسناک", "Horror"},
        {"انیمیشن", "Animation"},
        {"ماجراجویی", "Adventure"},
        {"عاشقانه", "Romance"},
        {"هیجان انگیز", "Thriller"},
        {"تاریخی", "History"},
        {"خانوادگی", "Family"},
    }};
    // The first two ids are the ones the filtered-list examples use (12 and 40).
    const std::array<long long, 12> ids = {12, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50};
    std::vector<Term> out;
    for (std::size_t i = 0; i < names.size(); ++i)
        out.push_back({ids[i], names[i].first, names[i].second, numbered("tile", int(i % 6) + 1, "jpg")});
    return out;
}

// Ids follow the position, from 101 to 110. filmOrSeries() treats 102 as Iran and draws from
// exactly ten ids, so the rows cannot be reordered or cut on their own.
std::vector<Term> countries()
{
    const std::array<std::pair<const char*, const char*>, 10> names = {{
        {"آمریکا", "USA"},
        {"ایران", "Iran"},
        {"انگلیس", "UK"},
        {"فرانسه", "France"},
        {"کره جنوبی", "South Korea"},
        {"ژاپن", "Japan"},
        {"آلمان", "Germany"},
        {"هند", "India"},
        {"اسپانیا", "Spain"},
        {"ترکیه", "Turkey"},
    }};
    std::vector<Term> out;
    for (std::size_t i = 0; i < names.size(); ++i)
        out.push_back({101 + static_cast<long long>(i), names[i].first, names[i].second,
                       numbered("tile", int(i % 6) + 1, "jpg")});
    return out;
}

std::vector<Term> articles()
{
    return {
        {15, "فیلم های خارجی", "Foreign films", "tile-01.jpg", true},
        {16, "فیلم های ایرانی", "Iranian films", "tile-02.jpg", true},
        {17, "سریال های خارجی", "Foreign series", "tile-03.jpg", true},
        {18, "سریال های ایرانی", "Iranian series", "tile-04.jpg", true},
        {19, "انیمیشن", "Animation", "tile-05.jpg", true},
        {20, "مستند", "Documentary", "tile-06.jpg", true},
        {kTutorialsCategory, "آموزش ها", "Tutorials", "tile-03.jpg", false},
    };
}

std::vector<Term> themes()
{
    const std::array<std::pair<const char*, const char*>, 6> names = {{
        {"بقا", "Survival"},
        {"انتقام", "Revenge"},
        {"سفر در زمان", "Time travel"},
        {"دوستی", "Friendship"},
        {"جنگ", "War"},
        {"معما", "Mystery"},
    }};
    std::vector<Term> out;
    for (std::size_t i = 0; i < names.size(); ++i)
        out.push_back(
            {301 + static_cast<long long>(i), names[i].first, names[i].second, numbered("tile", int(i) + 1, "jpg")});
    return out;
}

std::vector<Term> collections()
{
    const std::array<std::pair<const char*, const char*>, 6> names = {{
        {"کالکشن ارباب حلقه ها", "Rings collection"},
        {"کالکشن ماتریکس", "Matrix collection"},
        {"کالکشن پدرخوانده", "Godfather collection"},
        {"کالکشن بازگشت به آینده", "Back to the future"},
        {"کالکشن جنگ ستارگان", "Star wars collection"},
        {"کالکشن هری پاتر", "Potter collection"},
    }};
    std::vector<Term> out;
    // The pictures run backwards, from tile-06 for 401 to tile-01 for 406. Subtracting from 5
    // leaves room for six rows at most.
    for (std::size_t i = 0; i < names.size(); ++i)
        out.push_back({401 + static_cast<long long>(i), names[i].first, names[i].second,
                       numbered("tile", int(5 - i) + 1, "jpg")});
    return out;
}

std::vector<Person> people()
{
    std::vector<Person> out;
    for (int i = 0; i < 24; ++i) {
        Person p;
        p.id = kFirstActorId + i;
        // Adding i / 8 shifts the last name on each new round of the eight first names: person 0
        // takes last name 0, person 8 takes (1 + 8) % 6 = 3. The pairs start over at person 16, so
        // only the id identifies a person.
        p.name = std::string(kFirstFa[i % 8]) + " " + kLastFa[(i / 8 + i) % 6];
        p.nameEn = std::string(kFirstEn[i % 8]) + " " + kLastEn[(i / 8 + i) % 6];
        // Every third portrait is a vector drawing.
        p.picture = i % 3 == 0 ? numbered("portrait", i / 3 % 6 + 1, "svg") : numbered("person", i % 4 + 1, "png");
        p.star = i < 18;
        out.push_back(p);
    }
    for (int i = 0; i < 8; ++i) {
        Person p;
        p.id = kFirstDirectorId + i;
        p.name = std::string(kFirstFa[(i + 3) % 8]) + " " + kLastFa[(i + 2) % 6] + " فر";
        p.nameEn = std::string(kFirstEn[(i + 3) % 8]) + " " + kLastEn[(i + 2) % 6] + "far";
        p.picture = i % 2 == 0 ? numbered("portrait", i % 6 + 1, "svg") : numbered("person", i % 4 + 1, "png");
        p.director = true;
        out.push_back(p);
    }
    return out;
}

constexpr long long kEpoch = 1735689600; // 2025-01-01

Title filmOrSeries(int i, bool series)
{
    Title t;
    // Series carry on from the 60 films, so k runs from 0 to 79 and no series repeats a film's
    // noun and adjective. Raising the film count in build() means raising this offset too.
    const int k = series ? i + 60 : i;
    t.id = (series ? kFirstSeriesId : kFirstFilmId) + i;
    t.postType = series ? "series" : "movies";
    // k = 0 gives The Silent Shadow. k = 12 comes back to the same noun, but (12 / 12 + 12) % 7 =
    // 6 makes it The Golden Shadow.
    t.title = std::string(kNounsFa[k % 12]) + " " + kAdjFa[(k / 12 + k) % 7];
    t.titleEn = std::string("The ") + kAdjEn[(k / 12 + k) % 7] + " " + kNounsEn[k % 12];
    if (k >= 84) // keep every title unique
        t.title += " ۲", t.titleEn += " 2";
    t.year = 1975 + (k * 7) % 51;
    const std::array<long long, 12> g = {12, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50};
    t.genres = {g[k % 12], g[(k * 5 + 3) % 12]};
    if (t.genres[0] == t.genres[1])
        t.genres.pop_back();
    // Genre 40 cannot be in the list yet: the two picks above land on it only when k % 12 is 1 or
    // 2, and no such k is a multiple of 4.
    if (k % 4 == 0)
        t.genres.push_back(40);
    // Iran comes up for k = 7, 17, 27 and so on, as 7 * 3 % 10 = 1 gives 102. The main category
    // below depends on it.
    t.country = 101 + (k * 3) % 10;
    const bool iranian = t.country == 102;
    t.articles = {series ? (iranian ? 18 : 17) : (iranian ? 16 : 15)};
    if (t.genres[0] == 45)
        t.articles.push_back(19);
    if (!series && i % 15 == 4)
        t.articles.push_back(kTutorialsCategory);
    t.themes = {301 + k % 6};
    if (k % 5 == 0)
        t.themes.push_back(301 + (k + 2) % 6);
    // Films 1001 to 1024 fill six collections of four, so film 1005 falls in 401 + 4 / 4 = 402.
    t.collection = !series && i < 24 ? 401 + i / 4 : 0;
    t.actors = {kFirstActorId + k % 24, kFirstActorId + (k * 7 + 5) % 24, kFirstActorId + (k * 11 + 3) % 24};
    // std::unique removes only neighbouring equals, so the sort has to come first. It also leaves
    // the cast in id order.
    std::sort(t.actors.begin(), t.actors.end());
    t.actors.erase(std::unique(t.actors.begin(), t.actors.end()), t.actors.end());
    t.directors = {kFirstDirectorId + k % 8};
    char rate[8];
    // Rates run from 5.0 to 9.4, with one digit before the point. The imdb order in
    // handleGetPosts() compares them as text and relies on that.
    std::snprintf(rate, sizeof rate, "%.1f", 5.0 + double((k * 37) % 45) / 10.0);
    t.imdb = rate;
    t.dubbed = k % 3 != 2;
    // A title that is not dubbed is always subtitled, so no film or series lacks both: k = 5 is
    // odd but undubbed, and gets subtitles.
    t.subtitled = k % 2 == 0 || !t.dubbed;
    t.special = k % 5 == 1;
    t.vip = k % 4 != 3;
    t.visit = 1000 + (k * 7919) % 90000;
    t.likes = (k * 31) % 100;
    // Each step of k goes back a day, shifted by up to six hours, which is too little to swap
    // neighbours. A larger k is therefore always older, and every series is older than every film.
    t.createdAt = kEpoch - (static_cast<long long>(k) * 86400 + (k % 7) * 3600);
    t.poster = numbered("poster", k % 8 + 1, "jpg");
    t.backdrop = numbered("backdrop", k % 4 + 1, "jpg");
    if (series) {
        t.seasons = 1 + i % 3;
        t.episodes = 3;
    }
    t.excerpt =
        "داستان «" + t.title + "» درباره گروهی است که در " + std::to_string(t.year) +
        " برای یافتن حقیقت راهی سفری دشوار می‌شوند و با رازهای گذشته روبه‌رو می‌شوند.";
    return t;
}

// Leaves genres, country, rating and people at their defaults, so code that reads genres[0] has to
// check for an empty list first, as build() does.
Title boxEntry(long long id, const std::string& postType, int i)
{
    Title t;
    t.id = id;
    t.postType = postType;
    const char* kind = postType == "trales_box" ? "تریلر" : postType == "bloger" ? "ویدیو بلاگ" : "ویدیو یوتیوب";
    t.title = std::string(kind) + " " + kNounsFa[(i * 5) % 12] + " " + kAdjFa[i % 7];
    t.titleEn = std::string(postType) + " " + std::to_string(i + 1);
    t.year = 2020 + i % 6;
    t.createdAt = kEpoch - i * 43200;
    t.poster = numbered("poster", (i + 3) % 8 + 1, "jpg");
    t.backdrop = numbered("backdrop", i % 4 + 1, "jpg");
    t.excerpt = "نگاهی کوتاه به " + std::string(kNounsFa[(i * 5) % 12]) + " و پشت صحنه ساخت آن.";
    t.vip = false;
    t.visit = 300 + i * 17;
    if (postType == "bloger")
        t.articles = {kTutorialsCategory};
    return t;
}

Catalogue build()
{
    Catalogue c;
    c.genres = genres();
    c.countries = countries();
    c.articles = articles();
    c.themes = themes();
    c.collections = collections();
    c.people = people();
    for (int i = 0; i < 60; ++i)
        c.titles.push_back(filmOrSeries(i, false));
    for (int i = 0; i < 20; ++i)
        c.titles.push_back(filmOrSeries(i, true));
    for (int i = 0; i < 8; ++i)
        c.titles.push_back(boxEntry(3001 + i, "trales_box", i));
    for (int i = 0; i < 6; ++i)
        c.titles.push_back(boxEntry(3101 + i, "bloger", i));
    for (int i = 0; i < 6; ++i)
        c.titles.push_back(boxEntry(3201 + i, "youtube", i));
    // Related titles: others of the same kind sharing the first genre, then neighbours.
    for (auto& t : c.titles) {
        // An entry without genres accepts any other of its kind, up to six. Film 1001 finds 1013,
        // 1025, 1037 and 1049.
        for (const auto& other : c.titles) {
            if (other.id != t.id && other.postType == t.postType && t.related.size() < 6 &&
                (t.genres.empty() || (!other.genres.empty() && other.genres[0] == t.genres[0])))
                t.related.push_back(other.id);
        }
        // Tops the list up to four from the front of the catalogue. Series 2001 shares its first
        // genre with 2013 alone, then takes 2002, 2003 and 2004.
        for (const auto& other : c.titles) {
            if (t.related.size() >= 4)
                break;
            if (other.id != t.id && other.postType == t.postType &&
                std::find(t.related.begin(), t.related.end(), other.id) == t.related.end())
                t.related.push_back(other.id);
        }
    }
    return c;
}

} // namespace

const Title* Catalogue::title(long long id) const
{
    for (const auto& t : titles) {
        if (t.id == id)
            return &t;
    }
    return nullptr;
}

const Person* Catalogue::person(long long id) const
{
    for (const auto& p : people) {
        if (p.id == id)
            return &p;
    }
    return nullptr;
}

// Works on whichever term list the caller passes. A title's collection of 0 gives nullptr, since
// no list holds id 0.
const Term* Catalogue::find(const std::vector<Term>& terms, long long id) const
{
    for (const auto& t : terms) {
        if (t.id == id)
            return &t;
    }
    return nullptr;
}

std::vector<const Title*> Catalogue::ofType(const std::string& postType) const
{
    std::vector<const Title*> out;
    for (const auto& t : titles) {
        if (t.postType == postType)
            out.push_back(&t);
    }
    return out;
}

const Catalogue& catalogue()
{
    // The first caller builds the instance while other threads arriving meanwhile wait. It is
    // const from then on, so server threads read it without a lock.
    static const Catalogue instance = build();
    return instance;
}

} // namespace devservice
