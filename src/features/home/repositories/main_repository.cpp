/*
 * Turns the provider's answers into decoded values for the pages. Each method starts one provider
 * request and returns the task of a helper chosen by the shape of the answer: a list, a record, a
 * raw object or a plain acceptance. Two answers need their own decoder, actorOf() and
 * directorsOf(), which are passed to the general repositoryCall(). The class keeps no results
 * between calls; its one member is the reference to the provider, which must outlive it.
 */
#include "features/home/repositories/main_repository.h"

#include "core/json/answer_shapes.h"
#include "core/network/repository_call.h"
#include "features/home/data/data_source/main_api_provider.h"

using namespace tavora::app;
using namespace tavora::json;
using namespace tavora::net;

namespace tavora::home {

// Every call runs under FailurePolicy::ServiceFailureOnly (core/network/repository_call.h): a
// ServiceFailure gives the neutral result; the overall time-out and a DecodeError reach the page,
// which shows its "could not read" message and a retry.

using jsonio::Json;

namespace {

// Shared by every call below, so changing it changes how all of them treat failures.
constexpr FailurePolicy policy = FailurePolicy::ServiceFailureOnly;

// A person as an actor; nothing when the service knows no actor name for the id.
std::optional<ActorModel> actorOf(const HttpResponse& response)
{
    // The checks go from the outside in and end differently. A body without "info" throws, while
    // {"info": {}} passes the object test, has no name and gives nothing.
    jsonio::requireObject(response.data, "/data-actor");
    const jsonio::Value info = jsonio::at(response.data, "info");
    if (!info.json || !info.json->is_object())
        throw DecodeError("/data-actor: the answer has no \"info\" object");
    // A person the service knows only as a director comes without a name here; the titles
    // are not decoded then.
    if (!jsonio::text(jsonio::at(*info.json, "name")))
        return std::nullopt;
    // The decoder gets the whole answer, not just "info", because the titles are outside that
    // object.
    return ActorModel::fromJson(response.data);
}

// The people under "results".
QList<Post> directorsOf(const HttpResponse& response)
{
    // The list is wrapped in an object here, so it is unwrapped before the common list decoding. A
    // missing "results" throws instead of giving an empty list, so a malformed answer is not
    // mistaken for a page without people.
    jsonio::requireObject(response.data, "/director");
    const jsonio::Value results = jsonio::at(response.data, "results");
    if (!results.json)
        throw DecodeError("/director: the answer has no \"results\"");
    return jsonio::listAnswer<Post>(*results.json, "/director results");
}

} // namespace

QCoro::Task<QList<IndexModel>> MainRepository::index()
{
    // The helper's task is returned directly, without a co_await here; this holds for all the
    // methods.
    return listCall<IndexModel>(apiProvider.index(), policy, "/index");
}

QCoro::Task<QList<IndexModel>> MainRepository::movie()
{
    return listCall<IndexModel>(apiProvider.movie(), policy, "/movie");
}

QCoro::Task<QList<IndexModel>> MainRepository::series()
{
    return listCall<IndexModel>(apiProvider.series(), policy, "/serial");
}

QCoro::Task<QList<Post>> MainRepository::getAllPost(FilterParams params)
{
    // The filters are taken by value and moved on, so the caller's object need not live until the
    // request ends. The text parameters below are handled the same way.
    return listCall<Post>(apiProvider.getAllPost(std::move(params)), policy, "/get-posts");
}

QCoro::Task<QList<FilterItemModel>> MainRepository::getAllTaxonomy(QString taxonomy,
                                                                   std::optional<qint64> customPerPage,
                                                                   std::optional<qint64> page)
{
    // Both optional numbers are passed on as given; no choice between them is made here.
    return listCall<FilterItemModel>(apiProvider.getAllTaxonomy(std::move(taxonomy), customPerPage, page), policy,
                                     "/get-all-categories");
}

QCoro::Task<std::optional<ActorModel>> MainRepository::getActor(QString id)
{
    // An empty result has two causes that the caller cannot tell apart: a service failure, or an
    // answer without an actor name.
    return repositoryCall(apiProvider.getActor(std::move(id)), policy, "/data-actor", actorOf);
}

QCoro::Task<std::optional<ActorModel>> MainRepository::getDirector(QString id)
{
    // Uses the ordinary record decoding, without the name test that getActor() makes first.
    return recordCall<ActorModel>(apiProvider.getDirector(std::move(id)), policy, "/data-director");
}

QCoro::Task<QList<Post>> MainRepository::allActors(qint64 page)
{
    return listCall<Post>(apiProvider.allActors(page), policy, "/list-all-actors");
}

QCoro::Task<QList<Post>> MainRepository::allDirector(qint64 page)
{
    // Unlike allActors(), this needs directorsOf() to reach the list inside the answer.
    return repositoryCall(apiProvider.allDirector(page), policy, "/director", directorsOf);
}

QCoro::Task<QList<Post>> MainRepository::getAllColection(qint64 page, QString search)
{
    return listCall<Post>(apiProvider.getAllColection(page, std::move(search)), policy, "/list-all-collection");
}

QCoro::Task<QList<Post>> MainRepository::getAllMazmon()
{
    return listCall<Post>(apiProvider.getAllMazmon(), policy, "/get-mazmon");
}

QCoro::Task<std::optional<DailyPostModel>> MainRepository::dailyPost()
{
    return recordCall<DailyPostModel>(apiProvider.dailyPost(), policy, "/daily-post");
}

QCoro::Task<std::optional<PostDetailsModel>> MainRepository::getPostData(QString id)
{
    return recordCall<PostDetailsModel>(apiProvider.getPostData(std::move(id)), policy, "/data-post");
}

QCoro::Task<std::optional<Post>> MainRepository::getYoutubeOrBloggerData(QString id)
{
    // Sends the same request as getPostData() and differs only in the type decoded, so a change to
    // that request affects both.
    return recordCall<Post>(apiProvider.getPostData(std::move(id)), policy, "/data-post");
}

QCoro::Task<std::optional<Json>> MainRepository::checkversion()
{
    return objectCall(apiProvider.checkversion(), policy, "/checkversion");
}

QCoro::Task<std::optional<HttpResponse>> MainRepository::checkVersionWithResponse()
{
    // The answer is moved out undecoded, so its status and headers stay readable. HostSelector
    // relies on this to judge a host, and an empty optional means that the service call failed.
    return repositoryCall(apiProvider.checkVersionWithResponse(), policy, "/checkversion",
                          [](HttpResponse& response) { return std::optional<HttpResponse>(std::move(response)); });
}

QCoro::Task<std::optional<UpdateModel>> MainRepository::appUpdate()
{
    return recordCall<UpdateModel>(apiProvider.appUpdate(), policy, "/app-update");
}

QCoro::Task<bool> MainRepository::sendVisit(qint64 postId)
{
    // For this and the other writes, false is the neutral result of a service failure; a time-out
    // still reaches the caller as an exception.
    return acceptedCall(apiProvider.sendVisit(postId), policy, "/track-visit");
}

QCoro::Task<bool> MainRepository::sendComment(qint64 postId, QString message, std::optional<QString> parentComment)
{
    return acceptedCall(apiProvider.sendComment(postId, std::move(message), std::move(parentComment)), policy,
                        "/send-comment");
}

QCoro::Task<bool> MainRepository::addWatchList(qint64 postId, bool add)
{
    return acceptedCall(apiProvider.addWatchList(postId, add), policy, "/add-watch-list");
}

QCoro::Task<bool> MainRepository::seeSeries(qint64 productId, qint64 seasonId, std::optional<qint64> partId,
                                            QString type)
{
    // An empty partId is passed on as empty, which is how a whole season is named.
    return acceptedCall(apiProvider.seeSeries(productId, seasonId, partId, std::move(type)), policy, "/see-series");
}

QCoro::Task<bool> MainRepository::sendReport(qint64 postId, QString message)
{
    return acceptedCall(apiProvider.sendReport(postId, std::move(message)), policy, "/send-gozaresh");
}

} // namespace tavora::home
