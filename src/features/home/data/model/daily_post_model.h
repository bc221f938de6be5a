/*
 * Declares the value type for one daily pick, with optional fields so that a missing value can be
 * told from a present one.
 */
#pragma once

#include <QMetaType>
#include <QString>

#include <nlohmann/json.hpp>
#include <optional>

namespace tavora::home {

// The daily pick.
struct DailyPostModel {
    std::optional<bool> daily_post;
    std::optional<qint64> id;
    std::optional<QString> title;
    std::optional<QString> content;
    std::optional<QString> why_watch;
    std::optional<QString> image;
    QString created_at; // empty, never absent, when the service sends none
    std::optional<QString> post_type;

    static DailyPostModel fromJson(const nlohmann::ordered_json& j);
    [[nodiscard]] nlohmann::ordered_json toJson() const;
    bool operator==(const DailyPostModel&) const = default;
};

} // namespace tavora::home

// Must stand outside the namespace and use the fully qualified name, since the macro specialises a
// Qt template.
Q_DECLARE_METATYPE(tavora::home::DailyPostModel)
