#include "features/bookmark_page/repositories/bookmark_repository.h"

#include "core/json/answer_shapes.h"
#include "features/bookmark_page/data/data_source/bookmark_api_provider.h"

#include <QDebug>

QCoro::Task<QList<Post>> BookmarkRepository::getBookmark(qint64 page)
{
    try {
        QCoro::Task<HttpResponse> pending = apiProvider.getBookmark(page);
        HttpResponse response = co_await pending;
        QList<Post> posts = jsonio::listAnswer<Post>(response.data, "/watch-list");
        // The titles themselves stay out of the console: a count is enough to follow a page.
        qDebug().noquote() << "watch list:" << posts.size() << "titles on page" << page;
        co_return posts;
    } catch (const std::exception& error) {
        qWarning().noquote() << "/watch-list failed:" << error.what();
        co_return QList<Post>{};
    }
}
