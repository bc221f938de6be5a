#include "features/home/repositories/main_repository.h"

#include "core/json/answer_shapes.h"
#include "features/home/data/data_source/main_api_provider.h"

// `co_return co_await` is safe with this compiler; only a local or a temporary is co_returned,
// since QCoro 0.8 moves from any other lvalue (tests/coroutines/co_return_await_test.cpp).

using jsonio::Json;

namespace {

template <class T>
QCoro::Task<QList<T>> listOrEmpty(QCoro::Task<HttpResponse> pending, const char* what)
{
    try {
        HttpResponse response = co_await pending;
        QList<T> records = jsonio::listAnswer<T>(response.data, what);
        co_return records;
    } catch (const ServiceFailure&) {
        co_return QList<T>{};
    }
}

template <class T>
QCoro::Task<std::optional<T>> recordOrNull(QCoro::Task<HttpResponse> pending, const char* what)
{
    try {
        HttpResponse response = co_await pending;
        jsonio::requireObject(response.data, what);
        std::optional<T> record = T::fromJson(response.data);
        co_return record;
    } catch (const ServiceFailure&) {
        co_return std::nullopt;
    }
}

QCoro::Task<bool> accepted(QCoro::Task<HttpResponse> pending)
{
    try {
        HttpResponse response = co_await pending;
        Q_UNUSED(response);
        co_return true;
    } catch (const ServiceFailure&) {
        co_return false;
    }
}

} // namespace

QCoro::Task<QList<IndexModel>> MainRepository::index()
{
    QCoro::Task<QList<IndexModel>> pending = listOrEmpty<IndexModel>(apiProvider.index(), "/index");
    QList<IndexModel> sections = co_await pending;
    co_return sections;
}

QCoro::Task<QList<IndexModel>> MainRepository::movie()
{
    QCoro::Task<QList<IndexModel>> pending = listOrEmpty<IndexModel>(apiProvider.movie(), "/movie");
    QList<IndexModel> sections = co_await pending;
    co_return sections;
}

QCoro::Task<QList<IndexModel>> MainRepository::series()
{
    QCoro::Task<QList<IndexModel>> pending = listOrEmpty<IndexModel>(apiProvider.series(), "/serial");
    QList<IndexModel> sections = co_await pending;
    co_return sections;
}

QCoro::Task<QList<Post>> MainRepository::getAllPost(FilterParams params)
{
    QCoro::Task<QList<Post>> pending = listOrEmpty<Post>(apiProvider.getAllPost(std::move(params)), "/get-posts");
    QList<Post> posts = co_await pending;
    co_return posts;
}

QCoro::Task<QList<FilterItemModel>> MainRepository::getAllTaxonomy(QString taxonomy,
                                                                   std::optional<qint64> customPerPage,
                                                                   std::optional<qint64> page)
{
    QCoro::Task<QList<FilterItemModel>> pending = listOrEmpty<FilterItemModel>(
        apiProvider.getAllTaxonomy(std::move(taxonomy), customPerPage, page), "/get-all-categories");
    QList<FilterItemModel> terms = co_await pending;
    co_return terms;
}

QCoro::Task<std::optional<ActorModel>> MainRepository::getActor(QString id)
{
    try {
        QCoro::Task<HttpResponse> pending = apiProvider.getActor(std::move(id));
        HttpResponse response = co_await pending;
        jsonio::requireObject(response.data, "/data-actor");
        const jsonio::Value info = jsonio::at(response.data, "info");
        if (!info.json || !info.json->is_object())
            throw DecodeError("/data-actor: the answer has no \"info\" object");
        // A person the service knows only as a director comes without a name here; the titles
        // are not decoded then.
        if (!jsonio::text(jsonio::at(*info.json, "name")))
            co_return std::nullopt;
        std::optional<ActorModel> actor = ActorModel::fromJson(response.data);
        co_return actor;
    } catch (const ServiceFailure&) {
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<ActorModel>> MainRepository::getDirector(QString id)
{
    QCoro::Task<std::optional<ActorModel>> pending =
        recordOrNull<ActorModel>(apiProvider.getDirector(std::move(id)), "/data-director");
    std::optional<ActorModel> director = co_await pending;
    co_return director;
}

QCoro::Task<QList<Post>> MainRepository::allActors(qint64 page)
{
    QCoro::Task<QList<Post>> pending = listOrEmpty<Post>(apiProvider.allActors(page), "/list-all-actors");
    QList<Post> people = co_await pending;
    co_return people;
}

QCoro::Task<QList<Post>> MainRepository::allDirector(qint64 page)
{
    try {
        QCoro::Task<HttpResponse> pending = apiProvider.allDirector(page);
        HttpResponse response = co_await pending;
        jsonio::requireObject(response.data, "/director");
        const jsonio::Value results = jsonio::at(response.data, "results");
        if (!results.json)
            throw DecodeError("/director: the answer has no \"results\"");
        QList<Post> people = jsonio::listAnswer<Post>(*results.json, "/director results");
        co_return people;
    } catch (const ServiceFailure&) {
        co_return QList<Post>{};
    }
}

QCoro::Task<QList<Post>> MainRepository::getAllColection(qint64 page, QString search)
{
    QCoro::Task<QList<Post>> pending =
        listOrEmpty<Post>(apiProvider.getAllColection(page, std::move(search)), "/list-all-collection");
    QList<Post> collections = co_await pending;
    co_return collections;
}

QCoro::Task<QList<Post>> MainRepository::getAllMazmon()
{
    QCoro::Task<QList<Post>> pending = listOrEmpty<Post>(apiProvider.getAllMazmon(), "/get-mazmon");
    QList<Post> themes = co_await pending;
    co_return themes;
}

QCoro::Task<std::optional<DailyPostModel>> MainRepository::dailyPost()
{
    QCoro::Task<std::optional<DailyPostModel>> pending =
        recordOrNull<DailyPostModel>(apiProvider.dailyPost(), "/daily-post");
    std::optional<DailyPostModel> pick = co_await pending;
    co_return pick;
}

QCoro::Task<std::optional<PostDetailsModel>> MainRepository::getPostData(QString id)
{
    QCoro::Task<std::optional<PostDetailsModel>> pending =
        recordOrNull<PostDetailsModel>(apiProvider.getPostData(std::move(id)), "/data-post");
    std::optional<PostDetailsModel> details = co_await pending;
    co_return details;
}

QCoro::Task<std::optional<Post>> MainRepository::getYoutubeOrBloggerData(QString id)
{
    QCoro::Task<std::optional<Post>> pending = recordOrNull<Post>(apiProvider.getPostData(std::move(id)), "/data-post");
    std::optional<Post> post = co_await pending;
    co_return post;
}

QCoro::Task<std::optional<Json>> MainRepository::checkversion()
{
    try {
        QCoro::Task<HttpResponse> pending = apiProvider.checkversion();
        HttpResponse response = co_await pending;
        jsonio::requireObject(response.data, "/checkversion");
        std::optional<Json> answer = response.data;
        co_return answer;
    } catch (const ServiceFailure&) {
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<HttpResponse>> MainRepository::checkVersionWithResponse()
{
    try {
        QCoro::Task<HttpResponse> pending = apiProvider.checkVersionWithResponse();
        HttpResponse response = co_await pending;
        std::optional<HttpResponse> result = std::move(response);
        co_return result;
    } catch (const ServiceFailure&) {
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<UpdateModel>> MainRepository::appUpdate()
{
    QCoro::Task<std::optional<UpdateModel>> pending = recordOrNull<UpdateModel>(apiProvider.appUpdate(), "/app-update");
    std::optional<UpdateModel> update = co_await pending;
    co_return update;
}

QCoro::Task<bool> MainRepository::sendVisit(qint64 postId)
{
    QCoro::Task<bool> pending = accepted(apiProvider.sendVisit(postId));
    const bool ok = co_await pending;
    co_return ok;
}

QCoro::Task<bool> MainRepository::sendComment(qint64 postId, QString message, std::optional<QString> parentComment)
{
    QCoro::Task<bool> pending = accepted(apiProvider.sendComment(postId, std::move(message), std::move(parentComment)));
    const bool ok = co_await pending;
    co_return ok;
}

QCoro::Task<bool> MainRepository::addWatchList(qint64 postId, bool add)
{
    QCoro::Task<bool> pending = accepted(apiProvider.addWatchList(postId, add));
    const bool ok = co_await pending;
    co_return ok;
}

QCoro::Task<bool> MainRepository::seeSeries(qint64 productId, qint64 seasonId, std::optional<qint64> partId,
                                            QString type)
{
    QCoro::Task<bool> pending = accepted(apiProvider.seeSeries(productId, seasonId, partId, std::move(type)));
    const bool ok = co_await pending;
    co_return ok;
}

QCoro::Task<bool> MainRepository::sendReport(qint64 postId, QString message)
{
    QCoro::Task<bool> pending = accepted(apiProvider.sendReport(postId, std::move(message)));
    const bool ok = co_await pending;
    co_return ok;
}
