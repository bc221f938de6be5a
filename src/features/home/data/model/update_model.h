#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

#include <nlohmann/json.hpp>
#include <optional>

namespace tavora::home {

// One button of the update notice.
struct ButtonData {
    std::optional<QString> label;
    std::optional<QString> link;
    std::optional<QString> textColor;       // hexadecimal, with or without "#"
    std::optional<QString> backgroundColor; // hexadecimal, with or without "#"

    static ButtonData fromJson(const nlohmann::ordered_json& j);
    [[nodiscard]] nlohmann::ordered_json toJson() const;
    bool operator==(const ButtonData&) const = default;
};

// The update notice that the service announces for a newer desktop program.
struct UpdateModel {
    std::optional<QString> image;
    std::optional<QString> title;
    std::optional<QString> description;
    QList<ButtonData> buttons;
    std::optional<QString> new_version;
    std::optional<QString> min_version;
    std::optional<QString> telegram_support;
    std::optional<QString> whatsapp_support;
    std::optional<QString> telegram_address;
    std::optional<QString> instagram_address;

    static UpdateModel fromJson(const nlohmann::ordered_json& j);
    [[nodiscard]] nlohmann::ordered_json toJson() const;
    bool operator==(const UpdateModel&) const = default;
};

} // namespace tavora::home

Q_DECLARE_METATYPE(tavora::home::UpdateModel)
