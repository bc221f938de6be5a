#include "features/bookmark_page/repositories/bookmark_repository.h"

#include "core/json/answer_shapes.h"
#include "core/network/repository_call.h"
#include "features/bookmark_page/data/data_source/bookmark_api_provider.h"

#include <QDebug>

using namespace tavora::home;
using namespace tavora::json;
using namespace tavora::net;

namespace tavora::bookmarks {

// FailurePolicy::LogEverything (core/network/repository_call.h): any failure is logged and
// gives an empty list.

QCoro::Task<QList<Post>> BookmarkRepository::getBookmark(qint64 page)
{
    return repositoryCall(apiProvider.getBookmark(page), FailurePolicy::LogEverything, "/watch-list",
                          [page](const HttpResponse& response) {
                              QList<Post> posts = jsonio::listAnswer<Post>(response.data, "/watch-list");
                              // The titles themselves stay out of the console: a count is enough
                              // to follow a page.
                              qDebug().noquote() << "watch list:" << posts.size() << "titles on page" << page;
                              return posts;
                          });
}

} // namespace tavora::bookmarks
