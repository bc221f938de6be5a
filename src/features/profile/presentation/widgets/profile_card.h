#pragma once

#include "core/enums/profile_page_enum.h"
#include "features/profile/data/model/user_model.h"

#include <QColor>
#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace tavora::widgets {
class AppButton;
}

namespace tavora::profile {

class ProfileMenuItem;
class RoundAvatar;

// The 4-high bar under the subscription text, in the text's colour.
class SubscriptionBar : public QWidget {
    Q_OBJECT
public:
    explicit SubscriptionBar(QWidget* parent = nullptr);
    [[nodiscard]] QColor color() const { return m_color; }
    void setColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
};

// The account card of the profile page, on a dark rounded body with a soft green glow,
// scrolling when it is taller than its place: the avatar, the name, the subscription box, the
// button that buys or renews a subscription, and the seven-entry menu.
class ProfileCard : public QWidget {
    Q_OBJECT
public:
    explicit ProfileCard(QWidget* parent = nullptr);

    // Draws `user` (none: an empty avatar and name, no subscription) with `selected` marked in
    // the menu.
    void render(const std::optional<UserModel>& user, app::ProfilePageEnum selected);

    std::function<void()> onAvatarTap;
    std::function<void()> onBuy;
    std::function<void(app::ProfilePageEnum)> onEntryTap;

    [[nodiscard]] RoundAvatar* avatar() const { return m_avatar; }
    [[nodiscard]] QLabel* nameLabel() const { return m_name; }
    [[nodiscard]] QLabel* subscriptionLabel() const { return m_subscription; }
    [[nodiscard]] SubscriptionBar* subscriptionBar() const { return m_bar; }
    [[nodiscard]] widgets::AppButton* buyButton() const { return m_buy; }
    [[nodiscard]] ProfileMenuItem* menuItem(app::ProfilePageEnum entry) const;
    [[nodiscard]] const QList<ProfileMenuItem*>& menuItems() const { return m_items; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    RoundAvatar* m_avatar = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_subscription = nullptr;
    SubscriptionBar* m_bar = nullptr;
    widgets::AppButton* m_buy = nullptr;
    QList<ProfileMenuItem*> m_items;
};

} // namespace tavora::profile
