/*
 * Maps a record's name to functions that decode and write that record, so tests can walk over many
 * types with only a string in each row. A test takes an object from canonicalRecords, passes it
 * with its name to decodeAndWrite, and compares the results as text through dumped. The registry
 * is the one shared state, built on first use and constant afterwards.
 */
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

using tavora::json::jsonio::Json;

// Hides the record type behind plain JSON signatures, which lets different records share one map.
struct RecordOps {
    // toJson(fromJson(j))
    std::function<Json(const Json&)> rewrite;
    // fromJson(toJson(fromJson(j))) == fromJson(j)
    std::function<bool(const Json&)> stableThroughJson;
};

// T needs a static fromJson, a toJson and an operator==; a record lacking one fails to compile
// when it is registered.
template <class T> RecordOps opsFor()
{
    return {[](const Json& j) { return T::fromJson(j).toJson(); },
            [](const Json& j) {
                // Compares records, not JSON, so a key that decoding drops goes unnoticed here.
                // The text comparison in the round-trip test catches that.
                const T once = T::fromJson(j);
                return T::fromJson(once.toJson()) == once;
            }};
}

inline const QMap<QString, RecordOps>& registry()
{
    // Each name must equal a top-level key of the fixture file, and a new record needs an entry in
    // both places. QMap sorts by name, so the order of these lines has no effect.
    static const QMap<QString, RecordOps> table = {
        {QStringLiteral("Post"), opsFor<tavora::home::Post>()},
        {QStringLiteral("Terms"), opsFor<tavora::home::Terms>()},
        {QStringLiteral("IndexModel"), opsFor<tavora::home::IndexModel>()},
        {QStringLiteral("FilterItemModel"), opsFor<tavora::home::FilterItemModel>()},
        {QStringLiteral("Info"), opsFor<tavora::home::Info>()},
        {QStringLiteral("ActorModel"), opsFor<tavora::home::ActorModel>()},
        {QStringLiteral("DailyPostModel"), opsFor<tavora::home::DailyPostModel>()},
        {QStringLiteral("Article"), opsFor<tavora::home::Article>()},
        {QStringLiteral("Comment"), opsFor<tavora::home::Comment>()},
        {QStringLiteral("Dub"), opsFor<tavora::home::Dub>()},
        {QStringLiteral("ListElement"), opsFor<tavora::home::ListElement>()},
        {QStringLiteral("LinkDownload"), opsFor<tavora::home::LinkDownload>()},
        {QStringLiteral("MoviesDub"), opsFor<tavora::home::MoviesDub>()},
        {QStringLiteral("MovieLinkDownload"), opsFor<tavora::home::MovieLinkDownload>()},
        {QStringLiteral("PostDetailsModel"), opsFor<tavora::home::PostDetailsModel>()},
        {QStringLiteral("UserModel"), opsFor<tavora::profile::UserModel>()},
        {QStringLiteral("PlanModel"), opsFor<tavora::profile::PlanModel>()},
        {QStringLiteral("TransactionModel"), opsFor<tavora::profile::TransactionModel>()},
        {QStringLiteral("MovieRequestModel"), opsFor<tavora::profile::MovieRequestModel>()},
        {QStringLiteral("ButtonData"), opsFor<tavora::home::ButtonData>()},
        {QStringLiteral("UpdateModel"), opsFor<tavora::home::UpdateModel>()},
    };
    return table;
}

inline Json decodeAndWrite(const QString& record, const Json& j)
{
    // For an unregistered name, value() returns empty functions and the call throws
    // std::bad_function_call, so check contains() first.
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
    // An unreadable file gives an empty object, which the round-trip test reports as 0 fixtures
    // against 21 registered records.
    if (!file.open(QIODevice::ReadOnly))
        return Json::object();
    return parse(file.readAll());
}

// Without an indent argument the text is a single compact line, so two values can be compared as
// strings.
inline QString dumped(const Json& j)
{
    return QString::fromStdString(j.dump());
}

} // namespace records_test
