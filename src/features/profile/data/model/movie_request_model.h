#pragma once

#include <QMetaType>
#include <QString>

#include <nlohmann/json.hpp>
#include <optional>

namespace tavora::profile {

// One title request of the viewer.
struct MovieRequestModel {
    std::optional<qint64> id;
    std::optional<QString> type;
    std::optional<QString> name_en;
    std::optional<QString> name_fa;
    std::optional<QString> year;
    std::optional<QString> status; // the request's state as the service names it

    static MovieRequestModel fromJson(const nlohmann::ordered_json& j);
    [[nodiscard]] nlohmann::ordered_json toJson() const;
    bool operator==(const MovieRequestModel&) const = default;
};

} // namespace tavora::profile

Q_DECLARE_METATYPE(tavora::profile::MovieRequestModel)
