#include "features/bookmark_page/data/data_source/bookmark_api_provider.h"

#include "core/network/service_request.h"

QCoro::Task<HttpResponse> BookmarkApiProvider::getBookmark(qint64 page)
{
    return servicePostWithToken(QStringLiteral("/watch-list?page=") + QString::number(page) +
                                QStringLiteral("&per_page=20"));
}
