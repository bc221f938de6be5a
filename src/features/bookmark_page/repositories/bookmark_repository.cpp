#include "features/bookmark_page/repositories/bookmark_repository.h"

#include "core/json/answer_shapes.h"
#include "features/bookmark_page/data/data_source/bookmark_api_provider.h"

#include <QDebug>

QCoro::Task<QList<Post>> BookmarkRepository::getBookmark(qint64 page)
{
    try {
        QCoro::Task<HttpResponse> pending = apiProvider.getBookmark(page);
        HttpResponse response = co_await pending;
        qDebug().noquote() << "watch list:" << QString::fromStdString(response.data.dump());
        QList<Post> posts = jsonio::listAnswer<Post>(response.data, "/watch-list");
        co_return posts;
    } catch (const std::exception& error) {
        qWarning().noquote() << "/watch-list failed:" << error.what();
        co_return QList<Post>{};
    }
}
