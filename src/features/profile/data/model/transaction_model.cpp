/*
 * Converts a payment from JSON to the struct and back, and tells from its status whether it
 * succeeded. The price stays text here.
 */
#include "features/profile/data/model/transaction_model.h"

#include "core/json/json_fields.h"

using namespace tavora::json;

namespace tavora::profile {

using namespace jsonio;

TransactionModel TransactionModel::fromJson(const Json& j)
{
    requireObject(j, "TransactionModel");
    TransactionModel t;
    t.price = text(at(j, "price"));
    t.refid = text(at(j, "refid"));
    t.date = text(at(j, "date"));
    t.status = text(at(j, "status"));
    return t;
}

Json TransactionModel::toJson() const
{
    Json j = Json::object();
    j["price"] = put(price);
    j["refid"] = put(refid);
    j["date"] = put(date);
    j["status"] = put(status);
    return j;
}

bool TransactionModel::isSuccessful() const
{
    // An absent status compares unequal, so it counts as not successful; the text must match
    // exactly.
    return status == QStringLiteral("تراکنش موفق");
}

} // namespace tavora::profile
