#pragma once

// Decoding by record name, so that one table can drive every record type.

#include "core/json/json_fields.h"
#include "features/home/data/model/actor_model.h"
#include "features/home/data/model/daily_post_model.h"
#include "features/home/data/model/filter_item_model.h"
#include "features/home/data/model/index_model.h"
#include "features/home/data/model/post_details_model.h"
#include "features/home/data/model/update_model.h"
#include "features/profile/data/model/movie_request_model.h"
#include "features/profile/data/model/plan_model.h"
#include "features/profile/data/model/transaction_model.h"
#include "features/profile/data/model/user_model.h"
#include "support/test_paths.h"

#include <QFile>
#include <QMap>
#include <QString>

#include <functional>

namespace records_test {

using jsonio::Json;

struct RecordOps {
    // toJson(fromJson(j))
    std::function<Json(const Json&)> rewrite;
    // fromJson(toJson(fromJson(j))) == fromJson(j)
    std::function<bool(const Json&)> stableThroughJson;
};

template <class T> RecordOps opsFor()
{
    return {[](const Json& j) { return T::fromJson(j).toJson(); },
            [](const Json& j) {
                const T once = T::fromJson(j);
                return T::fromJson(once.toJson()) == once;
            }};
}

inline const QMap<QString, RecordOps>& registry()
{
    static const QMap<QString, RecordOps> table = {
        {QStringLiteral("Post"), opsFor<Post>()},
        {QStringLiteral("Terms"), opsFor<Terms>()},
        {QStringLiteral("IndexModel"), opsFor<IndexModel>()},
        {QStringLiteral("FilterItemModel"), opsFor<FilterItemModel>()},
        {QStringLiteral("Info"), opsFor<Info>()},
        {QStringLiteral("ActorModel"), opsFor<ActorModel>()},
        {QStringLiteral("DailyPostModel"), opsFor<DailyPostModel>()},
        {QStringLiteral("Article"), opsFor<Article>()},
        {QStringLiteral("Comment"), opsFor<Comment>()},
        {QStringLiteral("Dub"), opsFor<Dub>()},
        {QStringLiteral("ListElement"), opsFor<ListElement>()},
        {QStringLiteral("LinkDownload"), opsFor<LinkDownload>()},
        {QStringLiteral("MoviesDub"), opsFor<MoviesDub>()},
        {QStringLiteral("MovieLinkDownload"), opsFor<MovieLinkDownload>()},
        {QStringLiteral("PostDetailsModel"), opsFor<PostDetailsModel>()},
        {QStringLiteral("UserModel"), opsFor<UserModel>()},
        {QStringLiteral("PlanModel"), opsFor<PlanModel>()},
        {QStringLiteral("TransactionModel"), opsFor<TransactionModel>()},
        {QStringLiteral("MovieRequestModel"), opsFor<MovieRequestModel>()},
        {QStringLiteral("ButtonData"), opsFor<ButtonData>()},
        {QStringLiteral("UpdateModel"), opsFor<UpdateModel>()},
    };
    return table;
}

inline Json decodeAndWrite(const QString& record, const Json& j)
{
    return registry().value(record).rewrite(j);
}

inline Json parse(const QByteArray& text)
{
    return Json::parse(text.constData(), text.constData() + text.size());
}

// The fixture file: one complete object per record, keys in the order the record writes them.
inline Json canonicalRecords()
{
    QFile file(testsupport::sourceDir() + QStringLiteral("/tests/records/fixtures/canonical_records.json"));
    if (!file.open(QIODevice::ReadOnly))
        return Json::object();
    return parse(file.readAll());
}

inline QString dumped(const Json& j)
{
    return QString::fromStdString(j.dump());
}

} // namespace records_test
