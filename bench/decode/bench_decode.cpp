// Decoding the service's answers into records, beside nlohmann's plain parse of the same
// bytes: a home feed (20 sections of 30 posts) and one page of 30 posts.

#include "core/json/json_fields.h"
#include "features/home/data/model/index_model.h"

#include <benchmark/benchmark.h>
#include <string>

using namespace tavora::home;
using namespace tavora::json;

namespace {

using jsonio::Json;

// Every field derives from the id, so each run builds identical bytes. An id divisible by 3
// becomes a series and carries an update text, season and episode; other ids are movies with null
// there. Id 3 gives year "1993", season 4 and episode 4.
Json makePost(int id)
{
    const std::string n = std::to_string(id);
    Json p = Json::object();
    p["id"] = id;
    p["post_type"] = id % 3 ? "movies" : "series";
    p["title"] = "فیلم شماره " + n + " - The Movie " + n;
    p["name"] = "Movie " + n;
    p["content"] = "خلاصه ای کوتاه از داستان این عنوان که زیر پیش نمایش نشان داده می شود " + n;
    // Sent as a string and kept within 1990 to 2024 by the remainder: id 34 gives "2024", id 35 is
    // back at "1990".
    p["year"] = std::to_string(1990 + id % 35);
    p["visit"] = 1000 + id * 7;
    p["dubble"] = id % 2 == 0;
    p["subtitle"] = true;
    p["average_likes"] = id % 100;
    p["country_name"] = "آمریکا";
    p["genres_name"] = "اکشن,درام,هیجان انگیز";
    p["imdb_link"] = "https://www.imdb.com/title/tt" + n + "/";
    p["imdb_rate"] = "7." + std::to_string(id % 10);
    p["image"] = "https://tavora.example/wp-content/uploads/2024/03/poster-" + n + ".jpg";
    p["image_collection"] = nullptr;
    p["movie_bg"] = "https://tavora.example/wp-content/uploads/2024/03/bg-" + n + ".jpg";
    p["movie_demo"] = "https://cdn.tavora.example/demo/" + n + ".mp4";
    p["update_text_app"] = id % 3 ? Json(nullptr) : Json("قسمت " + std::to_string(id % 12) + " اضافه شد");
    p["link_traler"] = "https://cdn.tavora.example/trailer/" + n + ".mp4";
    p["youtube_link"] = nullptr;
    // Odd ids carry the number 0 and even ids the string "0", so the decoder meets both JSON types
    // for one field.
    p["price"] = id % 2 ? Json(0) : Json("0");
    p["createdAt"] = 1700000000 + id;
    p["season"] = id % 3 ? Json(nullptr) : Json(id % 5 + 1);
    p["episode"] = id % 3 ? Json(nullptr) : Json(id % 12 + 1);
    p["related"] = Json::array();
    return p;
}

// Post ids run on across sections, s * 30 + i, so the 600 posts are numbered 0 to 599 without
// repeats.
std::string homeFeed()
{
    Json feed = Json::array();
    for (int s = 0; s < 20; ++s) {
        Json section = Json::object();
        section["sort"] = std::to_string(s);
        section["title"] = "بخش " + std::to_string(s);
        section["type"] = s % 4 ? "category" : "slider";
        section["type_slider"] = "vertical";
        section["color"] = "#FFC107";
        section["taxonomy"] = "order";
        section["taxonomy_id"] = "new";
        section["posts"] = Json::array();
        for (int i = 0; i < 30; ++i)
            section["posts"].push_back(makePost(s * 30 + i));
        // Set before the loop so that a section without terms still carries an empty array instead
        // of lacking the key.
        section["terms"] = Json::array();
        // Sections 0, 5, 10 and 15 get 12 terms each, 48 in the whole feed. Each inner pair starts
        // with a string, so the braces build an object, not an array.
        for (int t = 0; t < (s % 5 == 0 ? 12 : 0); ++t)
            section["terms"].push_back({{"term_id", t},
                                        {"name", "ژانر " + std::to_string(t)},
                                        {"name_en", "Genre"},
                                        {"description", ""},
                                        {"count", 40 + t},
                                        {"term_image", "https://tavora.example/t.png"}});
        feed.push_back(section);
    }
    return feed.dump();
}

std::string postsPage()
{
    Json page = Json::array();
    for (int i = 0; i < 30; ++i)
        page.push_back(makePost(1000 + i));
    return page.dump();
}

// Expects a JSON array and keeps its order. Reserving the full size first keeps list regrowth out
// of the measured time.
template <class T> QList<T> decodeList(const Json& array)
{
    QList<T> out;
    out.reserve(qsizetype(array.size()));
    for (const Json& element : array)
        out.append(T::fromJson(element));
    return out;
}

// Built on the first call and shared by the home feed benchmarks. They call it before their timed
// loop starts, so building the text is not measured.
const std::string& feedText()
{
    static const std::string text = homeFeed();
    return text;
}

const std::string& pageText()
{
    static const std::string text = postsPage();
    return text;
}

// The parsed tree is a temporary that dies within each iteration, so the time covers freeing it as
// well as building it.
void parseOnly(benchmark::State& state, const std::string& text)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Json::parse(text));
    // Counts UTF-8 bytes, not characters. Widening to 64 bits before multiplying keeps the total
    // from overflowing over many iterations.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

// Parses once before the loop, so only building and freeing the records is timed. The rate still
// uses the text's size, which makes it comparable with the other two measurements.
template <class T> void decodeOnly(benchmark::State& state, const std::string& text)
{
    const Json parsed = Json::parse(text);
    for (auto _ : state)
        benchmark::DoNotOptimize(decodeList<T>(parsed));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

// The temporary tree lives until the end of the statement, so each iteration pays for parsing,
// decoding and freeing both results.
template <class T> void parseAndDecode(benchmark::State& state, const std::string& text)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(decodeList<T>(Json::parse(text)));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void BM_HomeFeed_Parse(benchmark::State& s)
{
    parseOnly(s, feedText());
}
void BM_HomeFeed_Decode(benchmark::State& s)
{
    decodeOnly<IndexModel>(s, feedText());
}
void BM_HomeFeed_ParseAndDecode(benchmark::State& s)
{
    parseAndDecode<IndexModel>(s, feedText());
}
void BM_PostsPage_Parse(benchmark::State& s)
{
    parseOnly(s, pageText());
}
void BM_PostsPage_Decode(benchmark::State& s)
{
    decodeOnly<Post>(s, pageText());
}
void BM_PostsPage_ParseAndDecode(benchmark::State& s)
{
    parseAndDecode<Post>(s, pageText());
}

} // namespace

// Registration happens during static initialisation, before main runs; the unit only changes how
// times are printed.
BENCHMARK(BM_HomeFeed_Parse)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HomeFeed_Decode)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HomeFeed_ParseAndDecode)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PostsPage_Parse)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PostsPage_Decode)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PostsPage_ParseAndDecode)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
