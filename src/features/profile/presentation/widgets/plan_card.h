#pragma once

#include "features/profile/data/model/plan_model.h"

#include <QLabel>
#include <QWidget>

#include <functional>

namespace tavora::profile {

// A price shown crossed out: the text with a grey line 2 thick through its middle.
class StruckPriceLabel : public QLabel {
    Q_OBJECT
public:
    static constexpr qreal strikeThickness = 2;

    explicit StruckPriceLabel(const QString& text, QWidget* parent = nullptr);
    QColor strikeColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// One subscription plan on a black rounded card: its name in bold yellow at the start and its
// price at the end. Without a discount ("price_off" 0) the price shows in yellow followed by
// "تومان" in grey; with one, the full price is crossed out in small grey over the discounted
// price in yellow and "تومان". A tap calls `onTap` when one is given.
class PlanCard : public QWidget {
    Q_OBJECT
public:
    explicit PlanCard(PlanModel plan, std::function<void()> onTap = {}, QWidget* parent = nullptr);

    const PlanModel& plan() const { return m_plan; }
    bool hasDiscount() const;

    // The labels, named for tests: "planName", "planPrice", "planPriceOff" (only with a
    // discount), "planCurrency".
    QLabel* label(const char* name) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    PlanModel m_plan;
    std::function<void()> m_onTap;
    bool m_pressed = false;
};

} // namespace tavora::profile
