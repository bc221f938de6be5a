#pragma once

#include <QMetaType>
#include <QString>

#include <nlohmann/json.hpp>
#include <optional>

namespace tavora::profile {

// One payment of the viewer.
struct TransactionModel {
    std::optional<QString> price;
    std::optional<QString> refid;  // the payment's reference number
    std::optional<QString> date;   // when the order was placed
    std::optional<QString> status; // shown as sent

    static TransactionModel fromJson(const nlohmann::ordered_json& j);
    [[nodiscard]] nlohmann::ordered_json toJson() const;
    // The service marks a successful payment with the status "تراکنش موفق".
    [[nodiscard]] bool isSuccessful() const;
    bool operator==(const TransactionModel&) const = default;
};

} // namespace tavora::profile

Q_DECLARE_METATYPE(tavora::profile::TransactionModel)
