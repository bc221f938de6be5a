#pragma once

#include "core/json/json_fields.h"
#include "widgets/bottom_sheet.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;

namespace tavora::widgets {
class AppButton;
class InputBox;
} // namespace tavora::widgets

namespace tavora::profile {

class ProfileRepository;
class RoundAvatar;
class UserProvider;

// The viewer's personal details: the avatar (chosen from the service's avatars in a sheet
// raised from the bottom of the window), the name, and five inputs (first name, last name,
// e-mail, display name, phone) saved with "ذخیره". The inputs are filled from the signed-in
// user once, when the page first shows; later changes of the user redraw the avatar and the
// name but never overwrite what was typed.
class EditInfoPage : public QWidget {
    Q_OBJECT
public:
    // Saves through `repository`; shows and follows the signed-in user of `users`.
    EditInfoPage(ProfileRepository& repository, const UserProvider& users, QWidget* parent = nullptr);
    ~EditInfoPage() override;

    // The avatars offered, one JSON object each ("id", "url").
    json::jsonio::JsonList avatars;
    // The avatar picked in the sheet; nothing is sent until "ذخیره".
    std::optional<json::jsonio::Json> chosenAvatar;
    bool saving = false;
    bool loadingAvatars = false;

    widgets::InputBox* firstName = nullptr;
    widgets::InputBox* lastName = nullptr;
    widgets::InputBox* email = nullptr;
    widgets::InputBox* displayName = nullptr;
    widgets::InputBox* phone = nullptr;

    // Fills the inputs and fetches the avatars; runs once (the first show calls it).
    void open();
    // Opens the avatar chooser when there are avatars to choose from.
    void openAvatarChooser();
    // Makes avatar `index` the chosen one and closes the chooser.
    void chooseAvatar(int index);
    // What "ذخیره" does.
    void save();
    void render();

    [[nodiscard]] bool isOpened() const { return m_opened; }
    [[nodiscard]] RoundAvatar* avatarView() const { return m_avatar; }
    [[nodiscard]] QLabel* nameLabel() const { return m_name; }
    [[nodiscard]] widgets::AppButton* saveButton() const { return m_save; }
    // The chooser while it is open.
    [[nodiscard]] widgets::BottomSheet* chooser() const { return m_chooser; }

Q_SIGNALS:
    void avatarsLoaded();
    void saveFinished(bool ok);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QCoro::Task<> getAvatars();
    QCoro::Task<> runSave(QString first, QString last, QString display, QString mail, QString phoneText,
                          std::optional<QString> avatarId);
    const UserProvider* userProvider() const { return &m_users; }
    bool phoneOnRecord() const;
    void applyWidths();

    ProfileRepository& m_repository;
    const UserProvider& m_users;
    bool m_opened = false;
    RoundAvatar* m_avatar = nullptr;
    QLabel* m_name = nullptr;
    widgets::AppButton* m_save = nullptr;
    QList<QWidget*> m_rowLabels; // the labels on both sides of each input
    QPointer<widgets::BottomSheet> m_chooser;
};

} // namespace tavora::profile
