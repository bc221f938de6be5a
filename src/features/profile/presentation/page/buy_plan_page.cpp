/*
 * Sells a subscription through two views that share one column: the list of plans and the checkout
 * of the chosen one. The state lies in a few fields (plans, selectedPlan, discount and the loading
 * flags); the handlers change them and then call render(), which brings the widgets in line. The
 * page's requests are coroutines that nobody awaits, and each checks through a QPointer that the
 * page still exists before touching it again. pay() opens the payment page outside the app, and
 * onAppLink() handles the link that arrives afterwards.
 */
#include "features/profile/presentation/page/buy_plan_page.h"

#include "config/router/router.h"
#include "core/utils/app_links.h"
#include "core/utils/external_links.h"
#include "features/profile/presentation/widgets/buy_plan_parts.h"
#include "features/profile/presentation/widgets/plan_card.h"
#include "features/profile/repositories/plan_repository.h"
#include "features/profile/repositories/profile_repository.h"
#include "widgets/asset_paths.h"
#include "widgets/common.h"
#include "widgets/input_widget/input_widget.h"
#include "widgets/photo_widget.h"
#include "widgets/scroll_bars.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

using namespace tavora::app;
using namespace tavora::home;
using namespace tavora::json;
using namespace tavora::routing;
using namespace tavora::style;
using namespace tavora::widgets;

namespace tavora::profile {

namespace {

const QString heading = QStringLiteral("خرید اشتراک رسانه Tavora");
constexpr int blockGap = 16;
constexpr int codeBoxHeight = 48;

QLabel* textLabel(const QString& text, const QFont& font, const QColor& color, const char* name = nullptr)
{
    auto* label = new QLabel(text);
    // Plain text, so that markup characters in a text are shown as they are.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
    if (name)
        label->setObjectName(QString::fromLatin1(name));
    return label;
}

// A line of the checkout: its title at the start, its value at the end.
QWidget* amountRow(const QString& title, QLabel* value)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(textLabel(title, regular16Style(), AppColors::white));
    layout->addStretch(1);
    layout->addWidget(value);
    return row;
}

// The signed-in user, refreshed after a purchase without anyone waiting for it.
QCoro::Task<> refreshUser(ProfileRepository& profile)
{
    // Nobody awaits this task, so a failure can only be logged here.
    try {
        QCoro::Task<std::optional<UserModel>> pending = profile.getInfo();
        std::optional<UserModel> user = co_await pending;
        // The value is not needed: the repository's fetch itself stores the user in UserProvider.
        Q_UNUSED(user);
    } catch (const std::exception& error) {
        qWarning().noquote() << "refreshing the user after a purchase failed:" << error.what();
    }
}

} // namespace

BuyPlanPage::BuyPlanPage(PlanRepository& repository, ProfileRepository& profile, QWidget* parent)
    : QWidget(parent)
    , m_plans(repository)
    , m_profile(profile)
{
    // Must come first: getData() calls render() before its first await, and render() uses the
    // widgets made here.
    build();
    sub = connect(&AppLinks::instance(), &AppLinks::linkReceived, this, &BuyPlanPage::onAppLink);
    getData();
}

BuyPlanPage::~BuyPlanPage()
{
    // Harmless when onAppLink() has already cut the connection.
    disconnect(sub);
}

void BuyPlanPage::build()
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, AppColors::black12);
    setPalette(pal);

    auto* content = new QWidget;
    auto* page = new QVBoxLayout(content);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    // The bar's back button goes through onTapBack(), since back may mean the list of plans and
    // not the previous page.
    m_appBar = appBar(QStringLiteral("خرید اشتراک"), AppColors::black12, [this] { onTapBack(); });
    page->addWidget(m_appBar);

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    styleScrollBars(scroll);
    // See-through, so the page's background shows (no style sheet: it would restyle the
    // code field inside).
    scroll->viewport()->setAutoFillBackground(false);
    auto* host = new QWidget;
    host->setAutoFillBackground(false);
    auto* centre = new QHBoxLayout(host);
    centre->setContentsMargins(0, 24, 0, 24);
    m_column = new QWidget;
    auto* column = new QVBoxLayout(m_column);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Both views are built once and stay in the column; render() shows one of them at a time.
    m_listView = buildListView();
    m_selectedView = buildSelectedView();
    column->addWidget(m_listView);
    column->addWidget(m_selectedView);
    column->addStretch(1);
    centre->addStretch(1);
    centre->addWidget(m_column);
    centre->addStretch(1);
    scroll->setWidget(host);
    page->addWidget(scroll, 1);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(directionality(content));
    // Both calls use widgets from the two builders above, so they come last.
    fitColumn();
    render();
}

QWidget* BuyPlanPage::buildListView()
{
    auto* view = new QWidget;
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(blockGap);

    column->addWidget(ImageWidget::imageAssets(AssetPaths::logo, 0, 150), 0, Qt::AlignHCenter);
    column->addWidget(textLabel(heading, bold20Style(), AppColors::yellow0A), 0, Qt::AlignHCenter);

    // Qualified because the member `loading` hides the function of that name.
    m_loading = widgets::loading();
    column->addWidget(m_loading);
    // Empty for now; showPlans() fills it when the plans arrive.
    auto* cards = new QWidget;
    m_cardList = new QVBoxLayout(cards);
    m_cardList->setContentsMargins(0, 0, 0, 0);
    m_cardList->setSpacing(12);
    column->addWidget(cards);

    auto* box = new BorderedBox;
    box->setObjectName(QStringLiteral("featuresBox"));
    auto* inside = new QVBoxLayout(box);
    inside->setContentsMargins(16, 16, 16, 16);
    inside->setSpacing(12);
    QLabel* title = textLabel(QStringLiteral("تو با داشتن اشتراک اپلیکیشن از لحاظ فیلم و سریالی تأمینی چون:"),
                              bold16Style(), AppColors::yellow0A);
    title->setWordWrap(true);
    inside->addWidget(title);
    QLabel* features = textLabel(planFeaturesText(), regular14Style(), AppColors::white, "features");
    features->setWordWrap(true);
    inside->addWidget(features);
    column->addSpacing(8);
    column->addWidget(box);
    return view;
}

QWidget* BuyPlanPage::buildSelectedView()
{
    auto* view = new QWidget;
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(blockGap);

    auto* top = new QHBoxLayout;
    top->setSpacing(16);
    top->addWidget(new CircleLogo(80));
    top->addWidget(textLabel(heading, bold20Style(), AppColors::yellow0A));
    top->addStretch(1);
    column->addLayout(top);

    // A layout of its own keeps the card's place between the heading and the code box each time
    // selectPlan() replaces the card.
    m_selectedHolder = new QVBoxLayout;
    m_selectedHolder->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_selectedHolder);

    auto* codeBox = new BlackBox(codeBoxHeight);
    auto* codeLayout = new QHBoxLayout(codeBox);
    codeLayout->setContentsMargins(4, 0, 4, 0);
    codeLayout->setSpacing(4);
    // The entry row and the success text share this box, and render() swaps them, so the box keeps
    // its height when a code is accepted.
    m_codeRow = new QWidget;
    auto* codeRow = new QHBoxLayout(m_codeRow);
    codeRow->setContentsMargins(0, 0, 0, 0);
    codeRow->setSpacing(4);
    codeController = InputWidget::input({.hint = QStringLiteral("اگر کد تخفیفی دارید اینجا وارد کنید"),
                                         .fillColor = AppColors::black,
                                         .height = codeBoxHeight,
                                         .isBorder = false});
    // Enter in the field applies the code, as "اعمال" does.
    connect(codeController->field(), &QLineEdit::returnPressed, this, [this] { applyDiscount(); });
    codeRow->addWidget(codeController, 1);
    m_apply = button({.color = AppColors::yellow0A,
                      .onTap = [this] { applyDiscount(); },
                      .text = QStringLiteral("اعمال"),
                      .height = 40,
                      .width = 90});
    m_apply->setObjectName(QStringLiteral("applyButton"));
    codeRow->addWidget(m_apply, 0, Qt::AlignVCenter);
    codeLayout->addWidget(m_codeRow, 1);
    m_applied = textLabel(QStringLiteral("کد تخفیف با موفقیت اعمال شد"), regular14Style(), AppColors::green1E,
                          "applied");
    m_applied->setAlignment(Qt::AlignCenter);
    codeLayout->addWidget(m_applied, 1);
    column->addWidget(codeBox);

    // The amounts start empty; render() fills them once a plan is chosen. The discount row is kept
    // as a member because it is hidden as a whole while no discount applies.
    m_discountValue = textLabel(QString(), bold16Style(), AppColors::white, "discountAmount");
    m_discountRow = amountRow(QStringLiteral("میزان تخفیف"), m_discountValue);
    column->addWidget(m_discountRow);
    m_payAmount = textLabel(QString(), bold16Style(), AppColors::yellow0A, "payAmount");
    column->addWidget(amountRow(QStringLiteral("مبلغ پرداختی"), m_payAmount));

    m_pay = button({.color = AppColors::yellow0A,
                    .onTap = [this] { pay(); },
                    .text = QStringLiteral("پرداخت"),
                    .height = 48,
                    .width = 200,
                    .textColor = AppColors::black});
    m_pay->setObjectName(QStringLiteral("payButton"));
    column->addSpacing(8);
    column->addWidget(m_pay);
    return view;
}

void BuyPlanPage::fitColumn()
{
    // The main blocks take 40 % of the window's width.
    const int width = qMax(280, getScreenSize().width() * 40 / 100);
    m_column->setFixedWidth(width);
    m_pay->setFixedWidth(width);
}

void BuyPlanPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The widths are fixed, so they do not follow the window unless they are set again here.
    fitColumn();
}

QCoro::Task<> BuyPlanPage::getData()
{
    QPointer<BuyPlanPage> self(this);
    loading = true;
    render();
    // Stays empty when the request throws; the page then ends loading with no cards, and
    // plansLoaded() is still emitted.
    QList<PlanModel> answer;
    try {
        QCoro::Task<QList<PlanModel>> pending = m_plans.planBuy();
        answer = co_await pending;
    } catch (const std::exception& error) {
        qWarning().noquote() << "reading the plans failed:" << error.what();
    }
    // The page may be closed during the await, and its fields are gone with it.
    if (!self)
        co_return;
    plans = answer;
    loading = false;
    // Before render(), which sets the visibility of the new cards.
    showPlans();
    render();
    Q_EMIT plansLoaded();
}

void BuyPlanPage::showPlans()
{
    for (PlanCard* card : std::as_const(m_cards)) {
        // deleteLater() frees the card only from the event loop, so it is hidden now to keep it
        // from showing beside its replacement.
        card->hide();
        card->deleteLater();
    }
    // Drops the old pointers, so that render() neither shows those cards again nor touches them
    // after they are freed.
    m_cards.clear();
    for (int i = 0; i < plans.size(); ++i) {
        // The index stays valid because the cards and `plans` are replaced together.
        auto* card = new PlanCard(plans.at(i), [this, i] { selectPlan(i); });
        m_cardList->addWidget(card);
        m_cards.append(card);
    }
}

void BuyPlanPage::selectPlan(int index)
{
    if (index < 0 || index >= plans.size())
        return;
    // Makes a discount check still under way for an earlier choice stale; applyDiscount() compares
    // this counter.
    ++m_selection;
    selectedPlan = plans.at(index);
    // A discount belongs to the plan it was checked for.
    discount.reset();
    if (m_selectedCard) {
        m_selectedCard->hide();
        m_selectedCard->deleteLater();
    }
    // Built without a tap handler: here the card only shows the choice.
    m_selectedCard = new PlanCard(*selectedPlan);
    m_selectedHolder->addWidget(m_selectedCard);
    render();
}

void BuyPlanPage::onTapBack()
{
    // Back has two steps: from the checkout to the list, and from the list out of the page.
    if (!selectedPlan) {
        backRoute();
        return;
    }
    // Leaving the checkout counts as a change too, so a late discount answer is not kept for the
    // next plan.
    ++m_selection;
    selectedPlan.reset();
    discount.reset();
    codeController->setText(QString());
    render();
}

QCoro::Task<> BuyPlanPage::applyDiscount()
{
    // One check at a time, and none once a discount is applied. Enter in the field comes here as
    // well as the button, so the guard cannot be left to the button's state.
    if (discountLoading || !selectedPlan || discount)
        co_return;
    const QString code = codeController->text().trimmed();
    if (code.isEmpty())
        co_return;
    QPointer<BuyPlanPage> self(this);
    // If the check starts at 3, going back makes the counter 4 and choosing again makes it 5. The
    // answer is then dropped even for the same plan, which comparing plan ids would not catch.
    const quint64 selection = m_selection;
    const qint64 planId = selectedPlan->id.value_or(0);
    discountLoading = true;
    render();
    std::optional<jsonio::Json> answer;
    try {
        QCoro::Task<std::optional<jsonio::Json>> pending = m_plans.checkDiscount(planId, code);
        answer = co_await pending;
    } catch (const std::exception& error) {
        qWarning().noquote() << "checking the discount code failed:" << error.what();
    }
    if (!self)
        co_return;
    // Cleared even when the answer is dropped, or the guard above would block later checks. An
    // empty answer leaves `discount` empty, so the entry row stays and another code can be tried.
    discountLoading = false;
    // An answer for a plan the viewer has since left is not applied.
    if (selection == m_selection)
        discount = answer;
    render();
    Q_EMIT discountChecked();
}

QCoro::Task<> BuyPlanPage::pay()
{
    // Ignores further taps while a payment is being started.
    if (paymentLoading || !selectedPlan)
        co_return;
    QPointer<BuyPlanPage> self(this);
    const qint64 planId = selectedPlan->id.value_or(0);
    // The code goes only when the service has accepted it here; typed alone it is not sent.
    std::optional<QString> code;
    if (discount)
        code = codeController->text().trimmed();
    paymentLoading = true;
    render();
    // Stays empty when buy() throws or returns no address; nothing is opened then, and this method
    // shows no message.
    std::optional<QString> url;
    try {
        QCoro::Task<std::optional<QString>> pending = m_plans.buy(planId, code);
        url = co_await pending;
    } catch (const std::exception& error) {
        qWarning().noquote() << "starting the payment failed:" << error.what();
    }
    if (!self)
        co_return;
    // The payment page is opened only with a web scheme; the page then waits for the link.
    if (url && !openExternalLink(QUrl(*url, QUrl::StrictMode), ExternalSchemes::web))
        showSnackBar(QStringLiteral("صفحه پرداخت باز نشد."), AppColors::red);
    // Reset whatever the outcome, so that the payment can be started again from the same checkout.
    paymentLoading = false;
    render();
    Q_EMIT paymentHandled();
}

void BuyPlanPage::onAppLink(const QString& link)
{
    if (link.contains(QStringLiteral("status=error")))
        return;
    // One purchase closes the page once, whatever else arrives before it is gone.
    disconnect(sub);
    // Takes the repository and not the page, so it can finish after the page has closed; the
    // repository must outlive it.
    refreshUser(m_profile);
    showSnackBar(QStringLiteral("خرید شما با موفقیت انجام شد."), AppColors::green1E);
    backRoute();
}

// Derives the visible state from the fields alone, so it can be called at any time after build()
// and must be called after each change to them.
void BuyPlanPage::render()
{
    const bool chosen = selectedPlan.has_value();
    m_listView->setVisible(!chosen);
    m_selectedView->setVisible(chosen);
    m_loading->setVisible(loading);
    // Hides the cards of an earlier load while a new one runs.
    for (PlanCard* card : std::as_const(m_cards))
        card->setVisible(!loading);
    // The rest belongs to the checkout and dereferences selectedPlan, which is empty in the list
    // view.
    if (!chosen)
        return;
    const bool applied = discount.has_value();
    m_codeRow->setVisible(!applied);
    m_applied->setVisible(applied);
    m_apply->setLoading(discountLoading);
    m_discountRow->setVisible(applied);
    m_discountValue->setText(applied ? discountAmount(*discount) : QString());
    // Gets the discount even when it is empty, so the same call gives the amount before and after
    // a code is accepted.
    m_payAmount->setText(amountToPay(*selectedPlan, discount));
    m_pay->setLoading(paymentLoading);
}

} // namespace tavora::profile
