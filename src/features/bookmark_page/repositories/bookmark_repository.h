#pragma once

#include "features/home/data/model/index_model.h"

#include <QCoroTask>
#include <QList>

namespace tavora::bookmarks {

class BookmarkApiProvider;

// The viewer's watch list; every failure gives an empty list.
class BookmarkRepository {
public:
    explicit BookmarkRepository(BookmarkApiProvider& provider)
        : apiProvider(provider)
    {
    }

    // One page of 20 titles, pages counted from 1.
    QCoro::Task<QList<home::Post>> getBookmark(qint64 page);

    BookmarkApiProvider& apiProvider;
};

} // namespace tavora::bookmarks
