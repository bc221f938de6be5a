#include "features/bookmark_page/data/data_source/bookmark_api_provider.h"

#include "config/constants.h"

QCoro::Task<HttpResponse> BookmarkApiProvider::getBookmark(qint64 page)
{
    QString url = Constants::baseUrl() + QStringLiteral("/watch-list?page=") + QString::number(page)
        + QStringLiteral("&per_page=20");
    QCoro::Task<HttpResponse> pending = httpPostWithToken(std::move(url), nlohmann::ordered_json::object());
    HttpResponse response = co_await pending;
    co_return response;
}
