#pragma once

#include <QMetaType>
#include <QString>

#include <nlohmann/json.hpp>
#include <optional>

namespace tavora::profile {

// A subscription plan; prices are in toman.
struct PlanModel {
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<QString> month;
    std::optional<qint64> price;
    std::optional<qint64> price_off; // the service sends 0 when the plan has no discount

    static PlanModel fromJson(const nlohmann::ordered_json& j);
    [[nodiscard]] nlohmann::ordered_json toJson() const;
    bool operator==(const PlanModel&) const = default;
};

} // namespace tavora::profile

Q_DECLARE_METATYPE(tavora::profile::PlanModel)
