#include "features/home/data/data_source/main_api_provider.h"

#include "config/constants.h"
#include "core/params/query_encoding.h"

// `co_return co_await` is safe with this compiler; only a local or a temporary is co_returned,
// since QCoro 0.8 moves from any other lvalue (tests/coroutines/co_return_await_test.cpp).

namespace {

using Json = nlohmann::ordered_json;

QCoro::Task<HttpResponse> plainGet(QString url)
{
    QCoro::Task<HttpResponse> pending = httpGet(std::move(url));
    HttpResponse response = co_await pending;
    co_return response;
}

QCoro::Task<HttpResponse> postWithToken(QString path, Json body)
{
    QString url = Constants::baseUrl() + path;
    QCoro::Task<HttpResponse> pending = httpPostWithToken(std::move(url), std::move(body));
    HttpResponse response = co_await pending;
    co_return response;
}

QString base(const QString& path) { return Constants::baseUrl() + path; }
QString windowsBase(const QString& path) { return Constants::baseWindowsUrl() + path; }

} // namespace

QCoro::Task<HttpResponse> MainApiProvider::index()
{
    QString url = windowsBase(QStringLiteral("/index"));
    QCoro::Task<HttpResponse> pending = plainGet(std::move(url));
    HttpResponse response = co_await pending;
    co_return response;
}

QCoro::Task<HttpResponse> MainApiProvider::movie()
{
    QString url = windowsBase(QStringLiteral("/movie"));
    QCoro::Task<HttpResponse> pending = plainGet(std::move(url));
    HttpResponse response = co_await pending;
    co_return response;
}

QCoro::Task<HttpResponse> MainApiProvider::series()
{
    QString url = windowsBase(QStringLiteral("/serial"));
    QCoro::Task<HttpResponse> pending = plainGet(std::move(url));
    HttpResponse response = co_await pending;
    co_return response;
}

QCoro::Task<HttpResponse> MainApiProvider::getAllPost(FilterParams params)
{
    HttpGetOptions options;
    options.sendTokenIfAvailable = params.recent_view;
    QString url = base(getAllPostPath(params));
    QCoro::Task<HttpResponse> pending = httpGet(std::move(url), std::move(options));
    HttpResponse response = co_await pending;
    co_return response;
}

QCoro::Task<HttpResponse> MainApiProvider::getAllTaxonomy(QString taxonomy, std::optional<qint64> customPerPage,
                                                          std::optional<qint64> page)
{
    QString url = base(getAllTaxonomyPath(taxonomy, customPerPage, page));
    QCoro::Task<HttpResponse> pending = plainGet(std::move(url));
    HttpResponse response = co_await pending;
    co_return response;
}

QCoro::Task<HttpResponse> MainApiProvider::getActor(QString id)
{
    QString url = base(QStringLiteral("/data-actor/") + queryValue(id));
    QCoro::Task<HttpResponse> pending = plainGet(std::move(url));
    HttpResponse response = co_await pending;
    co_return response;
}

QCoro::Task<HttpResponse> MainApiProvider::getDirector(QString id)
{
    QString url = base(QStringLiteral("/data-director/") + queryValue(id));
    QCoro::Task<HttpResponse> pending = plainGet(std::move(url));
    HttpResponse response = co_await pending;
    co_return response;
}

QCoro::Task<HttpResponse> MainApiProvider::allActors(qint64 page)
{
    QString path = QStringLiteral("/list-all-actors?per_page=30&page=") + QString::number(page)
        + QStringLiteral("&is_stars=true");
    QString url = base(path);
    QCoro::Task<HttpResponse> pending = plainGet(std::move(url));
    HttpResponse response = co_await pending;
    co_return response;
}

QCoro::Task<HttpResponse> MainApiProvider::allDirector(qint64 page)
{
    QString path = QStringLiteral("/director?page=") + QString::number(page)
        + QStringLiteral("&per_page=30&is_featured=true");
    QString url = base(path);
    QCoro::Task<HttpResponse> pending = plainGet(std::move(url));
    HttpResponse response = co_await pending;
    co_return response;
}

QCoro::Task<HttpResponse> MainApiProvider::getAllColection(qint64 page, QString search)
{
    QString path = QStringLiteral("/list-all-collection?page=") + QString::number(page)
        + QStringLiteral("&per_page=20");
    if (!search.isEmpty())
        path += QStringLiteral("&search=") + queryValue(search);
    QString url = base(path);
    QCoro::Task<HttpResponse> pending = plainGet(std::move(url));
    HttpResponse response = co_await pending;
    co_return response;
}

QCoro::Task<HttpResponse> MainApiProvider::getAllMazmon()
{
    QString url = base(QStringLiteral("/get-mazmon"));
    QCoro::Task<HttpResponse> pending = plainGet(std::move(url));
    HttpResponse response = co_await pending;
    co_return response;
}

QCoro::Task<HttpResponse> MainApiProvider::dailyPost()
{
    QString url = base(QStringLiteral("/daily-post"));
    QCoro::Task<HttpResponse> pending = plainGet(std::move(url));
    HttpResponse response = co_await pending;
    co_return response;
}

QCoro::Task<HttpResponse> MainApiProvider::getPostData(QString id)
{
    QString url = base(QStringLiteral("/data-post/") + queryValue(id));
    QCoro::Task<HttpResponse> pending = httpGetWithToken(std::move(url));
    HttpResponse response = co_await pending;
    co_return response;
}

QCoro::Task<HttpResponse> MainApiProvider::checkversion()
{
    HttpGetOptions options;
    options.sendAndReciveTimout = 30;
    QString url = windowsBase(QStringLiteral("/checkversion"));
    QCoro::Task<HttpResponse> pending = httpGet(std::move(url), std::move(options));
    HttpResponse response = co_await pending;
    co_return response;
}

QCoro::Task<HttpResponse> MainApiProvider::checkVersionWithResponse()
{
    HttpGetOptions options;
    options.sendAndReciveTimout = 5;
    QString url = windowsBase(QStringLiteral("/checkversion"));
    QCoro::Task<HttpResponse> pending = httpGet(std::move(url), std::move(options));
    HttpResponse response = co_await pending;
    co_return response;
}

QCoro::Task<HttpResponse> MainApiProvider::appUpdate()
{
    QString url = windowsBase(QStringLiteral("/app-update"));
    QCoro::Task<HttpResponse> pending = plainGet(std::move(url));
    HttpResponse response = co_await pending;
    co_return response;
}

QCoro::Task<HttpResponse> MainApiProvider::sendVisit(qint64 postId)
{
    Json body = Json::object();
    body["post_id"] = QString::number(postId).toStdString();
    body["device_type"] = "windows_app";
    body["os"] = "Windows";
    QString path = QStringLiteral("/track-visit");
    QCoro::Task<HttpResponse> pending = postWithToken(std::move(path), std::move(body));
    HttpResponse response = co_await pending;
    co_return response;
}

QCoro::Task<HttpResponse> MainApiProvider::sendComment(qint64 postId, QString message,
                                                       std::optional<QString> parentComment)
{
    Json body = Json::object();
    body["post_id"] = postId;
    body["message"] = message.toStdString();
    if (parentComment)
        body["parent_comment"] = parentComment->toStdString();
    QString path = QStringLiteral("/send-comment");
    QCoro::Task<HttpResponse> pending = postWithToken(std::move(path), std::move(body));
    HttpResponse response = co_await pending;
    co_return response;
}

QCoro::Task<HttpResponse> MainApiProvider::addWatchList(qint64 postId, bool add)
{
    Json body = Json::object();
    body["post"] = postId;
    body["add"] = add ? 1 : 0;
    QString path = QStringLiteral("/add-watch-list");
    QCoro::Task<HttpResponse> pending = postWithToken(std::move(path), std::move(body));
    HttpResponse response = co_await pending;
    co_return response;
}

QCoro::Task<HttpResponse> MainApiProvider::seeSeries(qint64 productId, qint64 seasonId,
                                                     std::optional<qint64> partId, QString type)
{
    Json body = Json::object();
    body["product_id"] = productId;
    body["id_season"] = seasonId;
    if (partId)
        body["id_part"] = *partId;
    body["type"] = type.toStdString();
    QString path = QStringLiteral("/see-series");
    QCoro::Task<HttpResponse> pending = postWithToken(std::move(path), std::move(body));
    HttpResponse response = co_await pending;
    co_return response;
}

QCoro::Task<HttpResponse> MainApiProvider::sendReport(qint64 postId, QString message)
{
    Json body = Json::object();
    body["post_id"] = postId;
    body["message"] = message.toStdString();
    QString path = QStringLiteral("/send-gozaresh");
    QCoro::Task<HttpResponse> pending = postWithToken(std::move(path), std::move(body));
    HttpResponse response = co_await pending;
    co_return response;
}
