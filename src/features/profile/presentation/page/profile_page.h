#pragma once

#include "core/enums/profile_page_enum.h"

#include <QCoroTask>
#include <QMap>
#include <QWidget>

class QStackedWidget;

namespace tavora::profile {

class ProfileCard;
class ProfileRepository;
class UserProvider;

// The viewer's account hub, right to left: the account card (3 parts of the width) beside the
// sub-page chosen in its menu (8 parts). While the signed-in user is being fetched the whole
// page is the loading indicator. The page redraws whenever the signed-in user changes.
class ProfilePage : public QWidget {
    Q_OBJECT
public:
    // The user is fetched through `repository` and read from `users`; the sub-pages are
    // handed the same two.
    ProfilePage(ProfileRepository& repository, const UserProvider& users, QWidget* parent = nullptr);

    bool loading = false;
    // The entry whose sub-page is shown; only entries with a sub-page are ever selected.
    app::ProfilePageEnum selected = app::ProfilePageEnum::myInfom;
    // The sub-pages, made once when the page is built and kept while it lives.
    QMap<app::ProfilePageEnum, QWidget*> pages;

    // Fetches the signed-in user (a rejected token sends the viewer to sign-in).
    QCoro::Task<> getData();
    // What a tap on a menu entry does.
    void onEntryTap(app::ProfilePageEnum entry);
    // Shows the sub-page of `entry`.
    void select(app::ProfilePageEnum entry);
    // Forgets the access token and opens sign-in with nothing to go back to.
    QCoro::Task<> signOut();
    void render();

    [[nodiscard]] ProfileCard* card() const { return m_card; }
    [[nodiscard]] QWidget* currentSubPage() const;
    [[nodiscard]] bool isSigningOut() const { return m_signingOut; }

Q_SIGNALS:
    void loaded();

private:
    const UserProvider* userProvider() const { return &m_users; }

    ProfileRepository& m_repository;
    const UserProvider& m_users;
    QStackedWidget* m_stack = nullptr;
    ProfileCard* m_card = nullptr;
    QStackedWidget* m_subPages = nullptr;
    bool m_signingOut = false;
};

} // namespace tavora::profile
