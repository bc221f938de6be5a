/*
 * Puts the page number and page size into the query string although the request is a POST, and
 * returns the gateway's task unawaited.
 */
#include "features/bookmark_page/data/data_source/bookmark_api_provider.h"

#include "core/network/service_request.h"

using namespace tavora::net;

namespace tavora::bookmarks {

QCoro::Task<HttpResponse> BookmarkApiProvider::getBookmark(qint64 page)
{
    return servicePostWithToken(QStringLiteral("/watch-list?page=") + QString::number(page) +
                                QStringLiteral("&per_page=20"));
}

} // namespace tavora::bookmarks
