/*
 * Turns method arguments into gateway calls: plain reads, a read sent with the token, and writes
 * that carry the token and a JSON body. No method awaits its call, so checking the status and
 * parsing the answer fall to whoever awaits the returned task. The feeds, the version checks and
 * the update query name the Windows base, getAllPost names the Api base, and the other plain reads
 * leave the base to serviceGet's default.
 */
#include "features/home/data/data_source/main_api_provider.h"

#include "core/network/service_request.h"
#include "core/params/query_encoding.h"

using namespace tavora::app;
using namespace tavora::net;

namespace tavora::home {

// Each operation builds its path and body and returns the gateway's task (service_request.h).

namespace {

using Json = nlohmann::ordered_json;

// Send and receive time-outs of `seconds` each.
HttpGetOptions timeouts(int seconds)
{
    HttpGetOptions options;
    options.sendAndReciveTimout = seconds;
    return options;
}

} // namespace

QCoro::Task<HttpResponse> MainApiProvider::index()
{
    return serviceGet(QStringLiteral("/index"), ServiceBase::Windows);
}

QCoro::Task<HttpResponse> MainApiProvider::movie()
{
    return serviceGet(QStringLiteral("/movie"), ServiceBase::Windows);
}

QCoro::Task<HttpResponse> MainApiProvider::series()
{
    return serviceGet(QStringLiteral("/serial"), ServiceBase::Windows);
}

QCoro::Task<HttpResponse> MainApiProvider::getAllPost(FilterParams params)
{
    HttpGetOptions options;
    options.sendTokenIfAvailable = params.recent_view;
    return serviceGet(getAllPostPath(params), ServiceBase::Api, std::move(options));
}

QCoro::Task<HttpResponse> MainApiProvider::getAllTaxonomy(QString taxonomy, std::optional<qint64> customPerPage,
                                                          std::optional<qint64> page)
{
    return serviceGet(getAllTaxonomyPath(taxonomy, customPerPage, page));
}

QCoro::Task<HttpResponse> MainApiProvider::getActor(QString id)
{
    // Encoding keeps a character such as ? or # inside the id from ending the path early.
    return serviceGet(QStringLiteral("/data-actor/") + queryValue(id));
}

QCoro::Task<HttpResponse> MainApiProvider::getDirector(QString id)
{
    return serviceGet(QStringLiteral("/data-director/") + queryValue(id));
}

QCoro::Task<HttpResponse> MainApiProvider::allActors(qint64 page)
{
    // Page 2 gives "/list-all-actors?per_page=30&page=2&is_stars=true".
    return serviceGet(QStringLiteral("/list-all-actors?per_page=30&page=") + QString::number(page) +
                      QStringLiteral("&is_stars=true"));
}

QCoro::Task<HttpResponse> MainApiProvider::allDirector(qint64 page)
{
    // A full page is 30 entries here and in allActors but 20 in getAllColection, which matters to
    // a caller that takes a short page for the last one.
    return serviceGet(QStringLiteral("/director?page=") + QString::number(page) +
                      QStringLiteral("&per_page=30&is_featured=true"));
}

QCoro::Task<HttpResponse> MainApiProvider::getAllColection(qint64 page, QString search)
{
    QString path = QStringLiteral("/list-all-collection?page=") + QString::number(page) +
                   QStringLiteral("&per_page=20");
    // Page 2 with the text "war" ends in "page=2&per_page=20&search=war". The text is encoded so
    // that an & typed by the viewer does not start a new parameter.
    if (!search.isEmpty())
        path += QStringLiteral("&search=") + queryValue(search);
    return serviceGet(path);
}

QCoro::Task<HttpResponse> MainApiProvider::getAllMazmon()
{
    return serviceGet(QStringLiteral("/get-mazmon"));
}

QCoro::Task<HttpResponse> MainApiProvider::dailyPost()
{
    return serviceGet(QStringLiteral("/daily-post"));
}

QCoro::Task<HttpResponse> MainApiProvider::getPostData(QString id)
{
    return serviceGetWithToken(QStringLiteral("/data-post/") + queryValue(id));
}

QCoro::Task<HttpResponse> MainApiProvider::checkversion()
{
    return serviceGet(QStringLiteral("/checkversion"), ServiceBase::Windows, timeouts(30));
}

QCoro::Task<HttpResponse> MainApiProvider::checkVersionWithResponse()
{
    return serviceGet(QStringLiteral("/checkversion"), ServiceBase::Windows, timeouts(5));
}

QCoro::Task<HttpResponse> MainApiProvider::appUpdate()
{
    return serviceGet(QStringLiteral("/app-update"), ServiceBase::Windows);
}

QCoro::Task<HttpResponse> MainApiProvider::sendVisit(qint64 postId)
{
    // An ordered_json object keeps its keys in the order they are added, so the body is sent in
    // the order written here.
    Json body = Json::object();
    // The id is sent as text, "42", while sendComment and sendReport send the number 42; keep the
    // difference if these bodies are ever built by shared code.
    body["post_id"] = QString::number(postId).toStdString();
    body["device_type"] = "windows_app";
    body["os"] = "Windows";
    return servicePostWithToken(QStringLiteral("/track-visit"), std::move(body));
}

QCoro::Task<HttpResponse> MainApiProvider::sendComment(qint64 postId, QString message,
                                                       std::optional<QString> parentComment)
{
    Json body = Json::object();
    body["post_id"] = postId;
    // toStdString gives UTF-8, the encoding the JSON library expects, so Persian text passes
    // through intact.
    body["message"] = message.toStdString();
    // Without a parent the key is left out, not sent as null. A parent that is present but empty
    // is still sent, as an empty string.
    if (parentComment)
        body["parent_comment"] = parentComment->toStdString();
    return servicePostWithToken(QStringLiteral("/send-comment"), std::move(body));
}

QCoro::Task<HttpResponse> MainApiProvider::addWatchList(qint64 postId, bool add)
{
    Json body = Json::object();
    body["post"] = postId;
    // The flag travels as the number 1 or 0, not as a JSON boolean.
    body["add"] = add ? 1 : 0;
    return servicePostWithToken(QStringLiteral("/add-watch-list"), std::move(body));
}

QCoro::Task<HttpResponse> MainApiProvider::seeSeries(qint64 productId, qint64 seasonId, std::optional<qint64> partId,
                                                     QString type)
{
    Json body = Json::object();
    body["product_id"] = productId;
    body["id_season"] = seasonId;
    // Without a part the body names only the product and the season, with no "id_part" key.
    if (partId)
        body["id_part"] = *partId;
    // Forwarded unchanged, so the choice between marking and unmarking rests with the caller.
    body["type"] = type.toStdString();
    return servicePostWithToken(QStringLiteral("/see-series"), std::move(body));
}

QCoro::Task<HttpResponse> MainApiProvider::sendReport(qint64 postId, QString message)
{
    Json body = Json::object();
    body["post_id"] = postId;
    body["message"] = message.toStdString();
    return servicePostWithToken(QStringLiteral("/send-gozaresh"), std::move(body));
}

} // namespace tavora::home
