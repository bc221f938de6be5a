#pragma once

#include "core/json/json_fields.h"
#include "features/profile/data/model/plan_model.h"

#include <QString>
#include <QWidget>

#include <optional>

namespace tavora::profile {

// The pieces of the plans page that are not the page itself.

// What the subscription offers, as the box under the plan list says it: six lines, each after
// the first opened by a line break and two spaces.
QString planFeaturesText();

// The amount to pay, grouped by thousands: the applied discount's "price_pay", else the
// plan's discounted price when it has one, else its price.
QString amountToPay(const PlanModel& plan, const std::optional<json::jsonio::Json>& discount);
// The applied discount's "discount", grouped by thousands ("" when it has none).
QString discountAmount(const json::jsonio::Json& discount);

// The logo in a circle with a yellow border (80 across on the plans page).
class CircleLogo : public QWidget {
public:
    explicit CircleLogo(int diameter, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A rounded box with a thin grey border around its layout (the features box).
class BorderedBox : public QWidget {
public:
    explicit BorderedBox(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A black rounded box (the discount code's box).
class BlackBox : public QWidget {
public:
    explicit BlackBox(int height, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tavora::profile
