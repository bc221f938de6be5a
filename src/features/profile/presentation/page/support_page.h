#pragma once

#include "core/json/json_fields.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>

namespace tavora::widgets {
class LoadingSwitch;
}

namespace tavora::profile {

class ContactCard;
class ProfileRepository;

// The service's support contacts, inside the profile page: while the configurable texts
// load, the loading indicator; then the heading "پشتیبانی", a divider and two cards side by
// side, a chat on Telegram and a chat on WhatsApp. A card opens its address from the texts
// with the desktop's handler, only when the address is https, http, tg or whatsapp; without
// an answer or an address the card does nothing.
class SupportPage : public QWidget {
    Q_OBJECT
public:
    explicit SupportPage(ProfileRepository& repository, QWidget* parent = nullptr);

    bool loading = false;
    std::optional<json::jsonio::Json> data; // the answer of "/text-plan"

    QCoro::Task<> getData();
    // Opens the address under `key` of the answer, when there is one.
    void openSupport(const char* key);

    [[nodiscard]] ContactCard* telegramCard() const { return m_telegram; }
    [[nodiscard]] ContactCard* whatsappCard() const { return m_whatsapp; }
    [[nodiscard]] bool showsLoading() const;

Q_SIGNALS:
    void loaded();

private:
    void render();

    ProfileRepository& m_repository;
    widgets::LoadingSwitch* m_body = nullptr;
    QWidget* m_content = nullptr;
    ContactCard* m_telegram = nullptr;
    ContactCard* m_whatsapp = nullptr;
};

} // namespace tavora::profile
