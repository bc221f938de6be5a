// Service answers from arbitrary bytes, decoded the way the repositories decode them: the
// gateway's body decoding, then the answer's shape and each record's fromJson. The first byte
// picks the endpoint, the rest is the body.
//
// Properties: decoding either gives records or throws DecodeError (anything else would reach
// a page as an unknown failure, or the event loop); a decoded record survives its own JSON
// form (the app copies records through toJson/fromJson, a list Post becomes the player's
// PostDetailsModel that way), and writing it again gives the same JSON. An answer nests at
// most 64 levels (records decode one level per call: a deeper one would overflow the stack).

#include "core/json/answer_bounds.h"
#include "core/json/answer_shapes.h"
#include "core/network/http_handler.h"
#include "features/home/data/model/actor_model.h"
#include "features/home/data/model/daily_post_model.h"
#include "features/home/data/model/filter_item_model.h"
#include "features/home/data/model/index_model.h"
#include "features/home/data/model/post_details_model.h"
#include "features/home/data/model/update_model.h"
#include "features/profile/data/model/movie_request_model.h"
#include "features/profile/data/model/plan_model.h"
#include "features/profile/data/model/transaction_model.h"
#include "features/profile/data/model/user_model.h"
#include "fuzz_target.h"

#include <QByteArray>

using namespace tavora::home;
using namespace tavora::json;
using namespace tavora::net;
using namespace tavora::profile;

using jsonio::Json;

namespace {

// How deep `json` nests, counted without recursion.
int depthOf(const Json& json)
{
    int deepest = 0;
    QList<std::pair<const Json*, int>> pending{{&json, 0}};
    while (!pending.isEmpty()) {
        const auto [value, depth] = pending.takeLast();
        if (!value->is_structured())
            continue;
        deepest = std::max(deepest, depth + 1);
        for (const Json& element : *value)
            pending.append({&element, depth + 1});
    }
    return deepest;
}

// A record read back from its own JSON gives that JSON again.
template <class T> void checkRoundTrip(const T& record)
{
    const Json written = record.toJson();
    T again;
    try {
        again = T::fromJson(written);
    } catch (const DecodeError&) {
        FUZZ_CHECK(!"a record's own JSON does not decode");
    }
    FUZZ_CHECK(again.toJson() == written);
}

template <class T> void checkList(const Json& answer, const char* what)
{
    for (const T& record : jsonio::listAnswer<T>(answer, what))
        checkRoundTrip(record);
}

template <class T> T checkRecord(const Json& answer, const char* what)
{
    jsonio::requireObject(answer, what);
    T record = T::fromJson(answer);
    checkRoundTrip(record);
    return record;
}

// What the pages do with list items: a poster opens the player through PostDetailsModel and a
// section is copied under another title. Neither may throw.
void checkPostConversions(const QList<Post>& posts)
{
    for (const Post& post : posts) {
        try {
            const PostDetailsModel details = PostDetailsModel::fromJson(post.toJson());
            checkRoundTrip(details);
        } catch (const DecodeError&) {
            FUZZ_CHECK(!"a list item does not convert to title details");
        }
    }
}

void checkSections(const Json& answer)
{
    for (const IndexModel& section : jsonio::listAnswer<IndexModel>(answer, "/index")) {
        checkRoundTrip(section);
        try {
            (void)IndexModel::fromJson(section.toJson());
        } catch (const DecodeError&) {
            FUZZ_CHECK(!"a section cannot be copied");
        }
        checkPostConversions(section.posts);
    }
}

// The endpoints by answer shape, as the repositories read them.
void decode(std::uint8_t endpoint, const Json& data)
{
    switch (endpoint % 16) {
    case 0: // /index, /movie, /serial
        checkSections(data);
        break;
    case 1: { // /get-posts, /list-all-actors, /list-all-collection, /get-mazmon, /watch-list
        const QList<Post> posts = jsonio::listAnswer<Post>(data, "/get-posts");
        for (const Post& post : posts)
            checkRoundTrip(post);
        checkPostConversions(posts);
        break;
    }
    case 2: // /get-all-categories
        checkList<FilterItemModel>(data, "/get-all-categories");
        break;
    case 3: { // /data-actor: a person without a name is a director, not decoded
        jsonio::requireObject(data, "/data-actor");
        const jsonio::Value info = jsonio::at(data, "info");
        if (!info.json || !info.json->is_object())
            throw DecodeError("no info");
        if (jsonio::text(jsonio::at(*info.json, "name")))
            checkPostConversions(checkRecord<ActorModel>(data, "/data-actor").movies);
        break;
    }
    case 4: // /data-director
        checkPostConversions(checkRecord<ActorModel>(data, "/data-director").movies);
        break;
    case 5: { // /director
        jsonio::requireObject(data, "/director");
        const jsonio::Value results = jsonio::at(data, "results");
        if (!results.json)
            throw DecodeError("no results");
        checkList<Post>(*results.json, "/director results");
        break;
    }
    case 6: // /daily-post
        checkRecord<DailyPostModel>(data, "/daily-post");
        break;
    case 7: { // /data-post: the title page's details and the same answer as a list item
        const PostDetailsModel details = checkRecord<PostDetailsModel>(data, "/data-post");
        // The links page's quality rows and the player's labels.
        for (const LinkDownload& season : details.link_download) {
            for (const ListElement& episode : season.list) {
                for (const auto* version : {&episode.play, &episode.sub, &episode.dub}) {
                    for (const DubQuality& quality : availableQualities(*version))
                        FUZZ_CHECK(!quality.link.isEmpty());
                }
            }
        }
        if (details.movie_link_download) {
            for (const auto* version : {&details.movie_link_download->sub, &details.movie_link_download->dub}) {
                for (const MoviesDub& link : *version)
                    FUZZ_CHECK(link.qualityLabel().has_value() == link.title.has_value());
            }
        }
        checkPostConversions({checkRecord<Post>(data, "/data-post")});
        break;
    }
    case 8: // /app-update
        checkRecord<UpdateModel>(data, "/app-update");
        break;
    case 9: // /get-info: the user under "data"
        if (!data.is_object() || !data.contains("data") || !data["data"].is_object())
            throw DecodeError("no data object");
        checkRoundTrip(UserModel::fromJson(data["data"]));
        break;
    case 10: // /plan-buy
        checkList<PlanModel>(data, "/plan-buy");
        break;
    case 11: // /list-request
        checkList<MovieRequestModel>(data, "/list-request");
        break;
    case 12: // /list-transaction
        checkList<TransactionModel>(data, "/list-transaction");
        break;
    case 13: // /list-avatar
        (void)jsonio::objectListAnswer(data, "/list-avatar");
        break;
    case 14: // /login-user, /register-user, /login-google: the token; /buy: the address
        if (data.is_object()) {
            (void)jsonio::text(jsonio::at(data, "token"));
            (void)jsonio::text(jsonio::at(data, "url"));
        }
        break;
    default: // any answer's text form, as the failure messages print it
        (void)jsonio::textForm(data);
        break;
    }
}

} // namespace

TAVORA_FUZZ_TARGET(service_records)
{
    if (size == 0)
        return 0;
    const QByteArray body(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    Json answer;
    try {
        answer = decodeResponseBody(body, QStringLiteral("application/json; charset=UTF-8"));
    } catch (const AnswerRefused&) {
        return 0; // too large or too deep: refused before any tree is built
    }
    FUZZ_CHECK(depthOf(answer) <= 64);
    try {
        decode(data[0], answer);
    } catch (const DecodeError&) {
        // The strict decoding refused the answer: the repository's caller shows its error.
    }
    return 0;
}
