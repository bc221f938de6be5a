#pragma once

#include "core/json/json_fields.h"
#include "features/profile/data/model/plan_model.h"

#include <QCoroTask>
#include <QList>
#include <QMetaObject>
#include <QWidget>

#include <optional>

class QLabel;
class QVBoxLayout;

namespace tavora::widgets {
class AppBar;
class AppButton;
class InputBox;
class LoadingIndicator;
} // namespace tavora::widgets

namespace tavora::profile {

class PlanRepository;
class ProfileRepository;
class PlanCard;

// The subscription plans ("/buy-plan"): the plans to pick from, then the chosen plan with an
// optional discount code, the amount to pay and the payment button. Payment happens on the
// payment service's page in the desktop's browser; its result comes back as an application
// link ("tavora://payment?status=ok"), which the page waits for while it is open: a link that
// does not report an error refreshes the signed-in user, says so in green and closes the page.
class BuyPlanPage : public QWidget {
    Q_OBJECT
public:
    // The plans and the payment come from `repository`; after a purchase the signed-in user is
    // refreshed through `profile`.
    BuyPlanPage(PlanRepository& repository, ProfileRepository& profile, QWidget* parent = nullptr);
    ~BuyPlanPage() override;

    bool loading = false;
    bool discountLoading = false;
    bool paymentLoading = false;
    QList<PlanModel> plans;
    std::optional<PlanModel> selectedPlan;
    // The discount code ("code field"); its text is kept while a discount is applied.
    widgets::InputBox* codeController = nullptr;
    // The answer of "/check-discount" for the applied code.
    std::optional<json::jsonio::Json> discount;
    // The subscription to the application links, held from opening to closing.
    QMetaObject::Connection sub;

    QCoro::Task<> getData();
    void selectPlan(int index);
    // The app bar's back control: back to the plan list when a plan is chosen, else closes.
    void onTapBack();
    // "اعمال"
    QCoro::Task<> applyDiscount();
    // "پرداخت"
    QCoro::Task<> pay();
    void onAppLink(const QString& link);
    void render();

    widgets::AppBar* appBarWidget() const { return m_appBar; }
    const QList<PlanCard*>& planCards() const { return m_cards; }
    PlanCard* selectedCard() const { return m_selectedCard; }
    widgets::AppButton* applyButton() const { return m_apply; }
    widgets::AppButton* payButton() const { return m_pay; }
    QLabel* appliedLabel() const { return m_applied; }
    QLabel* discountLabel() const { return m_discountValue; }
    QLabel* payAmountLabel() const { return m_payAmount; }
    widgets::LoadingIndicator* loadingIndicator() const { return m_loading; }
    QWidget* planList() const { return m_listView; }
    QWidget* checkout() const { return m_selectedView; }

Q_SIGNALS:
    // The plan list has been fetched (or failed), the discount answer or the payment
    // address has come back and been acted on.
    void plansLoaded();
    void discountChecked();
    void paymentHandled();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    QWidget* buildListView();
    QWidget* buildSelectedView();
    void showPlans();
    void fitColumn();

    PlanRepository& m_plans;
    ProfileRepository& m_profile;
    widgets::AppBar* m_appBar = nullptr;
    QWidget* m_column = nullptr;
    QWidget* m_listView = nullptr;
    widgets::LoadingIndicator* m_loading = nullptr;
    QVBoxLayout* m_cardList = nullptr;
    QList<PlanCard*> m_cards;
    QWidget* m_selectedView = nullptr;
    QVBoxLayout* m_selectedHolder = nullptr;
    PlanCard* m_selectedCard = nullptr;
    QWidget* m_codeRow = nullptr;
    widgets::AppButton* m_apply = nullptr;
    QLabel* m_applied = nullptr;
    QWidget* m_discountRow = nullptr;
    QLabel* m_discountValue = nullptr;
    QLabel* m_payAmount = nullptr;
    widgets::AppButton* m_pay = nullptr;
    // Counts selections, so an answer for an earlier choice is not applied to a later one.
    quint64 m_selection = 0;
};

} // namespace tavora::profile
