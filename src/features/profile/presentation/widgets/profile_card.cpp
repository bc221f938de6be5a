/*
 * Builds the account card's widgets once inside a scroll area; `render` then fills them for a user
 * and a selected entry and can be called again at any time. Clicks on the avatar, the buy button
 * and the menu go out through the public callbacks, which are looked up at the moment of the
 * click, so they may be set after construction or left empty. The card paints its own body and
 * glow, with the glow in the margin that the outer layout keeps free.
 */
#include "features/profile/presentation/widgets/profile_card.h"

#include "features/profile/data/subscription_days.h"
#include "features/profile/presentation/widgets/profile_menu_item.h"
#include "features/profile/presentation/widgets/round_avatar.h"
#include "widgets/common.h"
#include "widgets/paint_helpers.h"
#include "widgets/scroll_bars.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace tavora::app;
using namespace tavora::style;
using namespace tavora::widgets;

namespace tavora::profile {

namespace {

// Used both as the layout margin and as the number of glow rings, so the two stay in step.
constexpr int glow = 18; // room around the body for the glow
constexpr int bodyRadius = 16;
constexpr int bodyPadding = 20;
constexpr int avatarSize = 120;
constexpr int barHeight = 4;
constexpr int buyHeight = 45;
const QColor bodyColor = AppColors::black22;

struct MenuEntry {
    ProfilePageEnum entry;
    const char* icon;
};

// The order here is the order on screen. An entry missing from this table gets no item, and
// `menuItem` returns null for it.
const MenuEntry menuEntries[] = {
    {ProfilePageEnum::myInfom, "assets/images/svg/profile.svg"},
    {ProfilePageEnum::downloadManager, "assets/images/svg/import.svg"},
    {ProfilePageEnum::transactions, "assets/images/svg/card.svg"},
    {ProfilePageEnum::support, "assets/images/svg/headphone.svg"},
    {ProfilePageEnum::movieRequest, "assets/images/svg/add-circle.svg"},
    {ProfilePageEnum::changePassword, "assets/images/svg/key.svg"},
    {ProfilePageEnum::exit, "assets/images/svg/close-circle.svg"},
};

void setTextColor(QLabel* label, const QColor& color)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
}

// The box around the subscription text and its bar.
class SubscriptionBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(roundedRectPath(rect(), borderRadius()), AppColors::black26);
    }
};

} // namespace

SubscriptionBar::SubscriptionBar(QWidget* parent)
    : QWidget(parent)
    , m_color(AppColors::grey)
{
    setFixedHeight(barHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SubscriptionBar::setColor(const QColor& color)
{
    m_color = color;
    update();
}

// The whole width is filled whatever the subscription: only the colour tells its state. The radius
// is half the height, 4 / 2 = 2, which makes the ends round.
void SubscriptionBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(roundedRectPath(rect(), barHeight / 2.0), m_color);
}

ProfileCard::ProfileCard(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("profileCard"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(glow, glow, glow, glow);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the width of the viewport, so long names wrap; only the height can
    // scroll.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // See-through by palette, not by a style sheet: a sheet would restyle the inputs inside.
    scroll->viewport()->setAutoFillBackground(false);
    styleScrollBars(scroll);
    outer->addWidget(scroll);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(bodyPadding, bodyPadding + 10, bodyPadding, bodyPadding);
    column->setSpacing(0);

    // Starts with no address; `render` supplies it.
    m_avatar = new RoundAvatar(QString(), {.diameter = avatarSize}, content);
    m_avatar->setObjectName(QStringLiteral("profileAvatar"));
    connect(m_avatar, &QAbstractButton::clicked, this, [this] {
        if (onAvatarTap)
            onAvatarTap();
    });
    column->addWidget(m_avatar, 0, Qt::AlignHCenter);
    column->addSpacing(16);

    m_name = new QLabel(content);
    m_name->setObjectName(QStringLiteral("profileName"));
    m_name->setTextFormat(Qt::PlainText);
    m_name->setFont(bold18Style());
    m_name->setAlignment(Qt::AlignCenter);
    m_name->setWordWrap(true);
    setTextColor(m_name, AppColors::yellow0A);
    column->addWidget(m_name);
    column->addSpacing(20);

    auto* box = new SubscriptionBox(content);
    auto* boxColumn = new QVBoxLayout(box);
    boxColumn->setContentsMargins(14, 14, 14, 14);
    boxColumn->setSpacing(10);
    m_subscription = new QLabel(box);
    m_subscription->setObjectName(QStringLiteral("subscriptionText"));
    m_subscription->setTextFormat(Qt::PlainText);
    m_subscription->setFont(regular14Style());
    m_subscription->setAlignment(Qt::AlignCenter);
    m_subscription->setWordWrap(true);
    boxColumn->addWidget(m_subscription);
    m_bar = new SubscriptionBar(box);
    boxColumn->addWidget(m_bar);
    column->addWidget(box);
    column->addSpacing(16);

    m_buy = button({.color = AppColors::green1E,
                    .onTap =
                        [this] {
                            if (onBuy)
                                onBuy();
                        },
                    .text = QStringLiteral("خرید / تمدید اشتراک"),
                    .height = buyHeight,
                    .width = 1,
                    .textColor = AppColors::black},
                   content);
    m_buy->setObjectName(QStringLiteral("buyPlanButton"));
    // As wide as the card.
    m_buy->setMinimumWidth(0);
    // Together with the minimum of 0 this lifts any fixed width the button took from `.width = 1`,
    // which would otherwise stop the expanding policy from stretching it.
    m_buy->setMaximumWidth(QWIDGETSIZE_MAX);
    m_buy->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    column->addWidget(m_buy);
    column->addSpacing(20);

    for (const MenuEntry& entry : menuEntries) {
        auto* item = new ProfileMenuItem(entry.entry, QString::fromLatin1(entry.icon), content);
        // The handler keeps its own copy of the value, as it runs long after the loop has ended.
        const ProfilePageEnum value = entry.entry;
        connect(item, &QAbstractButton::clicked, this, [this, value] {
            if (onEntryTap)
                onEntryTap(value);
        });
        // Only a list for lookup and selection; the items belong to `content`.
        m_items.append(item);
        column->addWidget(item);
        column->addSpacing(4);
    }
    // Takes up the spare height so that the menu stays packed at the top.
    column->addStretch(1);
    // Called once the layout is in place, as QScrollArea requires. The scroll area becomes the
    // owner of `content`, which was made without a parent.
    scroll->setWidget(content);
    // Has to follow `setWidget`, which turns the background fill on; set earlier, it would be
    // undone and the content would cover the painted body.
    content->setAutoFillBackground(false);

    // Comes last because it touches the avatar, both labels, the bar and the menu items.
    render(std::nullopt, ProfilePageEnum::myInfom);
}

ProfileMenuItem* ProfileCard::menuItem(ProfilePageEnum entry) const
{
    for (ProfileMenuItem* item : m_items) {
        if (item->entry() == entry)
            return item;
    }
    return nullptr;
}

// Sets every changing part on each call, so nothing of an earlier user remains. The subscription
// is judged against the clock at this moment and does not update by itself; call again to refresh
// it. The name hides `QWidget::render`, which has to be called with its class name to draw the
// card into an image.
void ProfileCard::render(const std::optional<UserModel>& user, ProfilePageEnum selected)
{
    m_avatar->setAddress(user ? user->avatar.value_or(QString()) : QString());
    m_name->setText(user ? user->user_nicename.value_or(QString()) : QString());
    const SubscriptionStatus status = subscriptionStatus(user, QDateTime::currentDateTime());
    m_subscription->setText(status.text);
    setTextColor(m_subscription, status.color);
    m_bar->setColor(status.color);
    // `as_const` avoids a deep copy of the list when a caller still holds a copy of `menuItems()`.
    for (ProfileMenuItem* item : std::as_const(m_items))
        item->setSelected(item->entry() == selected);
}

void ProfileCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A card of 300 by 500 has a body of 264 by 464, starting at (18, 18).
    const QRectF body = QRectF(rect()).adjusted(glow, glow, -glow, -glow);
    // The glow: thin rings fading out with the distance from the body.
    QColor ring = AppColors::green1E;
    painter.setBrush(Qt::NoBrush);
    for (int i = glow; i >= 1; --i) {
        // Dividing by glow + 1 keeps the outermost ring just above zero: at i = 18 the fade is
        // 1/19 and the alpha almost nothing, at i = 1 it is 18/19 and the alpha about 0.14.
        const qreal fade = 1.0 - qreal(i) / (glow + 1);
        ring.setAlphaF(0.16 * fade * fade);
        // Rings lie 1 apart, so a pen of 1.5 makes neighbours overlap and leaves no gaps.
        painter.setPen(QPen(ring, 1.5));
        // The radius grows with the distance, so the rings follow the curve of the body's corners.
        painter.drawPath(roundedRectPath(body.adjusted(-i + 0.5, -i + 0.5, i - 0.5, i - 0.5), bodyRadius + i));
    }
    // Filled after the rings to cover the sliver of the innermost one that reaches into the body.
    painter.fillPath(roundedRectPath(body, bodyRadius), bodyColor);
}

} // namespace tavora::profile
