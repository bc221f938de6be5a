#pragma once

#include <QMetaType>
#include <QString>

#include <nlohmann/json.hpp>
#include <optional>

namespace tavora::home {

// One genre, country or article category of a taxonomy list.
struct FilterItemModel {
    std::optional<qint64> term_id;
    std::optional<QString> name;
    std::optional<QString> name_en;
    std::optional<QString> description;
    std::optional<qint64> count;
    std::optional<QString> term_image;
    std::optional<QString> mazmon_image;
    // Whether the viewer has ticked the item in the filter panel; local only, never read
    // from or written to JSON.
    bool isSelected = false;

    static FilterItemModel fromJson(const nlohmann::ordered_json& j);
    [[nodiscard]] nlohmann::ordered_json toJson() const;
    bool operator==(const FilterItemModel&) const = default;
};

} // namespace tavora::home

Q_DECLARE_METATYPE(tavora::home::FilterItemModel)
