#pragma once

#include "core/network/http_handler.h"
#include "core/params/filter_params.h"

#include <QCoroTask>

#include <optional>

namespace tavora::home {

// Builds the catalogue endpoints' addresses, queries and bodies and calls the gateway. Every
// operation returns the gateway's answer unchanged; failures are thrown as the gateway throws
// them. Ids and search texts are percent-encoded where they enter an address.
class MainApiProvider {
public:
    // GET windows base "/index", "/movie", "/serial": the three feeds.
    QCoro::Task<net::HttpResponse> index();
    QCoro::Task<net::HttpResponse> movie();
    QCoro::Task<net::HttpResponse> series();
    // GET base "/get-posts?page=..." built from `params`; the token goes along only for the
    // viewer's history (`recent_view`).
    QCoro::Task<net::HttpResponse> getAllPost(app::FilterParams params);
    // GET base "/get-all-categories/<taxonomy>" with a page of 15 or `customPerPage` terms.
    QCoro::Task<net::HttpResponse> getAllTaxonomy(QString taxonomy, std::optional<qint64> customPerPage,
                                                  std::optional<qint64> page);
    QCoro::Task<net::HttpResponse> getActor(QString id);
    QCoro::Task<net::HttpResponse> getDirector(QString id);
    QCoro::Task<net::HttpResponse> allActors(qint64 page);
    QCoro::Task<net::HttpResponse> allDirector(qint64 page);
    // The search part is left out for an empty search text.
    QCoro::Task<net::HttpResponse> getAllColection(qint64 page, QString search);
    QCoro::Task<net::HttpResponse> getAllMazmon();
    QCoro::Task<net::HttpResponse> dailyPost();
    // GET base "/data-post/<id>" with the token when one is stored.
    QCoro::Task<net::HttpResponse> getPostData(QString id);
    // GET windows base "/checkversion" with 30-second send and receive time-outs.
    QCoro::Task<net::HttpResponse> checkversion();
    // GET windows base "/checkversion" with 5-second send and receive time-outs.
    QCoro::Task<net::HttpResponse> checkVersionWithResponse();
    QCoro::Task<net::HttpResponse> appUpdate();

    // Writes on a title: POST with the token and a JSON body.
    QCoro::Task<net::HttpResponse> sendVisit(qint64 postId);
    QCoro::Task<net::HttpResponse> sendComment(qint64 postId, QString message, std::optional<QString> parentComment);
    QCoro::Task<net::HttpResponse> addWatchList(qint64 postId, bool add);
    // `type` is "add" (mark as seen) or "remove".
    QCoro::Task<net::HttpResponse> seeSeries(qint64 productId, qint64 seasonId, std::optional<qint64> partId,
                                             QString type);
    QCoro::Task<net::HttpResponse> sendReport(qint64 postId, QString message);
};

} // namespace tavora::home
