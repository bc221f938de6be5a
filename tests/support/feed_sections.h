#pragma once

// Small feed records for tests: a poster and a section of posters.

#include "features/home/data/model/index_model.h"

#include <QString>

#include <optional>

namespace testsupport {

inline tavora::home::Post post(qint64 id, const QString& title = {})
{
    tavora::home::Post p;
    p.id = id;
    p.title = title;
    p.image = QStringLiteral("https://127.0.0.1:1/p/%1.jpg").arg(id);
    return p;
}

// A section of `type` with `posts` posters (ids from 100), taxonomy "41".
inline tavora::home::IndexModel section(const std::optional<QString>& type, int posts = 2)
{
    tavora::home::IndexModel s;
    s.type = type;
    s.title = QStringLiteral("بخش ") + type.value_or(QStringLiteral("-"));
    s.taxonomy_id = QStringLiteral("41");
    for (int i = 0; i < posts; ++i)
        s.posts.append(post(100 + i, QStringLiteral("عنوان %1").arg(i)));
    return s;
}

} // namespace testsupport
