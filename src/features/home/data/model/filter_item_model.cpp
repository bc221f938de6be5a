/*
 * Converts one taxonomy entry between JSON and its struct, using the same keys in both directions.
 */
#include "features/home/data/model/filter_item_model.h"

#include "core/json/json_fields.h"

using namespace tavora::json;

namespace tavora::home {

using namespace jsonio;

FilterItemModel FilterItemModel::fromJson(const Json& j)
{
    requireObject(j, "FilterItemModel");
    // isSelected keeps its default of false here. The defaulted comparison includes it, so an item
    // the viewer has ticked is unequal to the same item decoded again.
    FilterItemModel m;
    m.term_id = integer(at(j, "term_id"));
    m.name = text(at(j, "name"));
    m.name_en = text(at(j, "name_en"));
    m.description = text(at(j, "description"));
    m.count = integer(at(j, "count"));
    m.term_image = text(at(j, "term_image"));
    m.mazmon_image = text(at(j, "mazmon_image"));
    return m;
}

Json FilterItemModel::toJson() const
{
    Json j = Json::object();
    j["term_id"] = put(term_id);
    j["name"] = put(name);
    j["name_en"] = put(name_en);
    j["description"] = put(description);
    j["count"] = put(count);
    j["term_image"] = put(term_image);
    j["mazmon_image"] = put(mazmon_image);
    return j;
}

} // namespace tavora::home
