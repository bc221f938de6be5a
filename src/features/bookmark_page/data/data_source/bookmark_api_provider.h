#pragma once

#include "core/network/http_handler.h"

#include <QCoroTask>

namespace tavora::bookmarks {

// Builds the watch-list request and calls the gateway (POST with the token).
class BookmarkApiProvider {
public:
    // POST base "/watch-list?page=<page>&per_page=20" with an empty object.
    QCoro::Task<net::HttpResponse> getBookmark(qint64 page);
};

} // namespace tavora::bookmarks
