/*
 * Converts a subscription plan from JSON to the struct and back, under the same five keys. The id
 * and both prices are read as integers, while the month is kept as text.
 */
#include "features/profile/data/model/plan_model.h"

#include "core/json/json_fields.h"

using namespace tavora::json;

namespace tavora::profile {

using namespace jsonio;

PlanModel PlanModel::fromJson(const Json& j)
{
    requireObject(j, "PlanModel");
    PlanModel p;
    p.id = integer(at(j, "id"));
    p.name = text(at(j, "name"));
    p.month = text(at(j, "month"));
    p.price = integer(at(j, "price"));
    p.price_off = integer(at(j, "price_off"));
    return p;
}

Json PlanModel::toJson() const
{
    Json j = Json::object();
    j["id"] = put(id);
    j["name"] = put(name);
    j["month"] = put(month);
    j["price"] = put(price);
    j["price_off"] = put(price_off);
    return j;
}

} // namespace tavora::profile
