#pragma once

#include "core/network/http_handler.h"
#include "core/params/filter_params.h"
#include "features/home/data/model/actor_model.h"
#include "features/home/data/model/daily_post_model.h"
#include "features/home/data/model/filter_item_model.h"
#include "features/home/data/model/index_model.h"
#include "features/home/data/model/post_details_model.h"
#include "features/home/data/model/update_model.h"

#include <QCoroTask>
#include <QList>

#include <optional>

namespace tavora::home {

class MainApiProvider;

// What pages ask of the catalogue: decoded records, or a neutral result (an empty list,
// nothing, false) when the service call fails (ServiceFailure). Every other failure reaches the
// caller unchanged: the overall time-out (OverallTimeout) and an answer of the wrong shape or
// type (DecodeError). This is FailurePolicy::ServiceFailureOnly (core/network/repository_call.h).
class MainRepository {
public:
    explicit MainRepository(MainApiProvider& provider)
        : apiProvider(provider)
    {
    }

    // The three feeds, sections in the service's order.
    QCoro::Task<QList<IndexModel>> index();
    QCoro::Task<QList<IndexModel>> movie();
    QCoro::Task<QList<IndexModel>> series();
    // One page of the filtered list of posts.
    QCoro::Task<QList<Post>> getAllPost(app::FilterParams params);
    // A taxonomy's terms; give `page` (15 terms) or `customPerPage` (the first page).
    QCoro::Task<QList<FilterItemModel>> getAllTaxonomy(QString taxonomy, std::optional<qint64> customPerPage = {},
                                                       std::optional<qint64> page = {});
    // A person as an actor; nothing when the service knows no actor name for the id (the
    // person page then asks `getDirector`). An answer without an "info" object is a DecodeError.
    QCoro::Task<std::optional<ActorModel>> getActor(QString id);
    QCoro::Task<std::optional<ActorModel>> getDirector(QString id);
    QCoro::Task<QList<Post>> allActors(qint64 page);
    // Reads the people under "results"; a bare array is a DecodeError.
    QCoro::Task<QList<Post>> allDirector(qint64 page);
    QCoro::Task<QList<Post>> getAllColection(qint64 page, QString search);
    QCoro::Task<QList<Post>> getAllMazmon();
    QCoro::Task<std::optional<DailyPostModel>> dailyPost();
    QCoro::Task<std::optional<PostDetailsModel>> getPostData(QString id);
    // The title's answer read as a list item (blog and video entries).
    QCoro::Task<std::optional<Post>> getYoutubeOrBloggerData(QString id);
    // The version answer's object as sent.
    QCoro::Task<std::optional<nlohmann::ordered_json>> checkversion();
    // The whole answer of the version probe (status, headers, body).
    QCoro::Task<std::optional<net::HttpResponse>> checkVersionWithResponse();
    QCoro::Task<std::optional<UpdateModel>> appUpdate();

    // Writes on a title: true once the service has accepted, false after a service failure.
    QCoro::Task<bool> sendVisit(qint64 postId);
    // `parentComment` is the id of the comment answered, for a reply.
    QCoro::Task<bool> sendComment(qint64 postId, QString message, std::optional<QString> parentComment = {});
    // `add` puts the title on the watch list; false takes it off.
    QCoro::Task<bool> addWatchList(qint64 postId, bool add);
    // `type` is "add" (mark as seen) or "remove"; without `partId` the whole season.
    QCoro::Task<bool> seeSeries(qint64 productId, qint64 seasonId, std::optional<qint64> partId, QString type);
    QCoro::Task<bool> sendReport(qint64 postId, QString message);

    MainApiProvider& apiProvider;
};

} // namespace tavora::home
