#pragma once

#include "features/home/data/model/index_model.h"

#include <QList>
#include <QMetaType>
#include <QString>

#include <nlohmann/json.hpp>
#include <optional>

namespace tavora::home {

// A person's own data; also the people lists of a title's details.
struct Info {
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<QString> description; // HTML biography
    std::optional<QString> profile;

    static Info fromJson(const nlohmann::ordered_json& j);
    [[nodiscard]] nlohmann::ordered_json toJson() const;
    bool operator==(const Info&) const = default;
};

// A person (actor or director) with the titles they appear in.
struct ActorModel {
    std::optional<Info> info;
    QList<Post> movies;

    static ActorModel fromJson(const nlohmann::ordered_json& j);
    [[nodiscard]] nlohmann::ordered_json toJson() const;
    bool operator==(const ActorModel&) const = default;
};

} // namespace tavora::home

Q_DECLARE_METATYPE(tavora::home::Info)
Q_DECLARE_METATYPE(tavora::home::ActorModel)
