/*
 * Lays out the profile as a menu card beside a pane of embedded sub-pages, both behind a loading
 * indicator until the first fetch ends. A tap on the card either opens another route, signs out or
 * changes `selected`; render() then passes `loading`, the user and `selected` to the widgets. The
 * user is read from the UserProvider at each render, and its changed signal triggers one. The
 * sub-pages are all made in the constructor and kept, so switching between them loses nothing
 * typed.
 */
#include "features/profile/presentation/page/profile_page.h"

#include "config/router/router.h"
#include "core/storage/app_data.h"
#include "features/profile/data/user_provider.h"
#include "features/profile/presentation/page/edit_info_page.h"
#include "features/profile/presentation/page/movie_request_page.h"
#include "features/profile/presentation/page/support_page.h"
#include "features/profile/presentation/page/transactions_page.h"
#include "features/profile/presentation/widgets/profile_card.h"
#include "features/profile/repositories/profile_repository.h"
#include "widgets/common.h"
#include "widgets/paint_helpers.h"
#include "widgets/photo_widget.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace tavora::app;
using namespace tavora::routing;
using namespace tavora::storage;
using namespace tavora::style;
using namespace tavora::widgets;

namespace tavora::profile {

namespace {

// Stretch factors of the row. Of 1112 pixels, 12 go to the spacing and the other 1100 split into
// 300 for the card and 800 for the pane, if the minimum sizes allow it.
constexpr int cardShare = 3;
constexpr int subPageShare = 8;
constexpr int paneRadius = 16;
constexpr int paneVertical = 40;  // above and below the sub-page pane
constexpr int paneOuterSide = 30; // on the pane's side away from the card
const QColor paneColor = AppColors::black22;

// Margins given by reading direction: `start` is the right edge in a right-to-left page.
QMargins directional(Qt::LayoutDirection direction, int start, int top, int end, int bottom)
{
    // QMargins takes left, top, right, bottom. In a right-to-left page (12, 22, 0, 22) becomes
    // left 0, top 22, right 12, bottom 22, so the 12 ends up at the window's right edge.
    return direction == Qt::RightToLeft ? QMargins(end, top, start, bottom) : QMargins(start, top, end, bottom);
}

// Paints the page background over the corners of its parent, so that whatever sub-page the
// pane shows has rounded corners.
class CornerCover : public QWidget {
public:
    explicit CornerCover(QWidget* parent)
        : QWidget(parent)
    {
        // The cover lies over the whole pane and would otherwise take every click meant for the
        // sub-page.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // Keeps Qt from filling the widget first, which would hide the sub-page beneath.
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath outside;
        outside.addRect(QRectF(rect()));
        // Fills only what is left of the rectangle outside the rounded one. The colour has to
        // match the page background set in ProfilePage, or the corners show.
        painter.fillPath(outside.subtracted(roundedRectPath(rect(), paneRadius)), AppColors::black12);
    }
};

// The sub-page pane: a stack of sub-pages on a dark body with rounded corners.
class SubPagePane : public QWidget {
public:
    // Takes over the stack as its child. The cover is made after it and so starts above it in the
    // stacking order.
    SubPagePane(QStackedWidget* stack, QWidget* parent)
        : QWidget(parent)
        , m_stack(stack)
    {
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, paneColor);
        setPalette(pal);
        stack->setParent(this);
        m_cover = new CornerCover(this);
    }

protected:
    // The pane has no layout, so both children are sized by hand here; the cover must stay on top
    // to hide the corners of the sub-page.
    void resizeEvent(QResizeEvent*) override
    {
        m_stack->setGeometry(rect());
        m_cover->setGeometry(rect());
        m_cover->raise();
    }

private:
    QStackedWidget* m_stack;
    CornerCover* m_cover;
};

// The embedded page of a menu entry that has one.
QWidget* createSubPage(ProfilePageEnum entry, ProfileRepository& repository, const UserProvider& users)
{
    // The constructor hands the result straight to addWidget(), so an entry added to its loop
    // needs a case here. The pages are made without a parent; the stack adopts them.
    switch (entry) {
    case ProfilePageEnum::myInfom:
        return new EditInfoPage(repository, users);
    case ProfilePageEnum::transactions:
        return new TransactionsPage(repository);
    case ProfilePageEnum::support:
        return new SupportPage(repository);
    case ProfilePageEnum::movieRequest:
        return new MovieRequestPage(repository);
    default:
        return nullptr;
    }
}

} // namespace

ProfilePage::ProfilePage(ProfileRepository& repository, const UserProvider& users, QWidget* parent)
    : QWidget(parent)
    , m_repository(repository)
    , m_users(users)
{
    setObjectName(QStringLiteral("ProfilePage"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, AppColors::black12);
    setPalette(pal);

    m_stack = new QStackedWidget;
    // Index 0 must be the indicator and index 1 the content added further down, because render()
    // switches by number.
    m_stack->addWidget(widgets::loading());

    auto* content = new QWidget;
    // Right to left, so the card, added first, stands on the right and the pane on the left.
    content->setLayoutDirection(Qt::RightToLeft);
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);

    m_card = new ProfileCard;
    m_card->onAvatarTap = [this] { select(ProfilePageEnum::myInfom); };
    m_card->onBuy = [] { nextRoute(QStringLiteral("/buy-plan")); };
    m_card->onEntryTap = [this](ProfilePageEnum entry) { onEntryTap(entry); };
    auto* cardHolder = new QWidget;
    auto* cardLayout = new QVBoxLayout(cardHolder);
    // The card's glow takes 18 of these.
    cardLayout->setContentsMargins(directional(Qt::RightToLeft, 12, 22, 0, 22));
    cardLayout->addWidget(m_card);
    row->addWidget(cardHolder, cardShare);

    m_subPages = new QStackedWidget;
    m_subPages->setObjectName(QStringLiteral("profileSubPages"));
    // These entries are the ones select() accepts, since it looks them up in `pages`. Making a
    // page here also starts whatever its constructor starts, such as the first load of
    // MovieRequestPage.
    for (ProfilePageEnum entry : {ProfilePageEnum::myInfom, ProfilePageEnum::transactions, ProfilePageEnum::support,
                                  ProfilePageEnum::movieRequest}) {
        QWidget* page = createSubPage(entry, m_repository, m_users);
        pages.insert(entry, page);
        m_subPages->addWidget(page);
    }
    auto* paneHolder = new QWidget;
    auto* paneLayout = new QVBoxLayout(paneHolder);
    paneLayout->setContentsMargins(directional(Qt::RightToLeft, 0, paneVertical, paneOuterSide, paneVertical));
    paneLayout->addWidget(new SubPagePane(m_subPages, paneHolder));
    row->addWidget(paneHolder, subPageShare);
    m_stack->addWidget(content);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(directionality(m_stack));

    if (const UserProvider* users = userProvider())
        connect(users, &UserProvider::changed, this, &ProfilePage::render);
    render();
    getData();
}

QWidget* ProfilePage::currentSubPage() const
{
    return m_subPages->currentWidget();
}

QCoro::Task<> ProfilePage::getData()
{
    QPointer<ProfilePage> self(this);
    loading = true;
    render();
    try {
        // The returned user is not used: render() takes the user from the UserProvider. After a
        // failure the content is shown all the same, with whatever the provider holds.
        QCoro::Task<std::optional<UserModel>> fetching = m_repository.getInfo();
        co_await fetching;
    } catch (const std::exception& e) {
        qWarning().noquote() << "fetching the signed-in user failed:" << e.what();
    }
    // The page may have been closed during the wait; no member may be used before this check.
    if (!self)
        co_return;
    loading = false;
    render();
    Q_EMIT loaded();
}

void ProfilePage::onEntryTap(ProfilePageEnum entry)
{
    switch (entry) {
    case ProfilePageEnum::downloadManager:
        nextRoute(QStringLiteral("/download-manager"), true);
        break;
    case ProfilePageEnum::changePassword:
        nextRoute(QStringLiteral("/forgot-password"));
        break;
    case ProfilePageEnum::exit:
        signOut();
        break;
    // The remaining entries are shown in the pane; select() ignores one that has no sub-page.
    default:
        select(entry);
        break;
    }
}

void ProfilePage::select(ProfilePageEnum entry)
{
    // An entry without a sub-page leaves the selection as it was, so the card's mark and the pane
    // stay in step.
    if (!pages.contains(entry))
        return;
    selected = entry;
    render();
}

QCoro::Task<> ProfilePage::signOut()
{
    // A second tap while the token is being saved does nothing.
    if (m_signingOut)
        co_return;
    m_signingOut = true;
    QPointer<ProfilePage> self(this);
    bool saved = false;
    try {
        QCoro::Task<> saving = AppData::saveAccessToken(QString());
        co_await saving;
        // Reached only when saving did not throw. The failure is just recorded at this point,
        // because `self` has to be checked before anything on screen is touched.
        saved = true;
    } catch (const std::exception& e) {
        qWarning().noquote() << "forgetting the access token failed:" << e.what();
    }
    if (!self)
        co_return;
    // Reset before the outcome is looked at, so that after a failed save the user can try again.
    // The route changes only when the save succeeded.
    m_signingOut = false;
    if (!saved) {
        showSnackBar(QStringLiteral("خروج از حساب انجام نشد؛ دوباره تلاش کنید"), AppColors::red);
        co_return;
    }
    // The page goes with the history; nothing of it is touched after this.
    nextRoute(QStringLiteral("/register"), {}, true);
}

void ProfilePage::render()
{
    m_stack->setCurrentIndex(loading ? 0 : 1);
    const UserProvider* users = userProvider();
    m_card->render(users ? users->data() : std::optional<UserModel>(), selected);
    // value() gives null for an entry without a sub-page, and the pane then keeps the page it
    // shows.
    if (QWidget* page = pages.value(selected))
        m_subPages->setCurrentWidget(page);
}

} // namespace tavora::profile
