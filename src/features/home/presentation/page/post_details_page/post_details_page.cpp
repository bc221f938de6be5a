/*
 * Shows one title by rebuilding its whole content from the page's public fields whenever one of
 * them changes. `start()` stores the id and launches three independent coroutines for the access
 * token, the record and the tutorials; each writes its fields and calls `render()`, in whatever
 * order they finish. User actions follow the same pattern: change a field, then render. Each
 * coroutine holds a QPointer to the page and checks it after waiting, before touching a member.
 * The comment input is the one widget carried from one content to the next.
 */
#include "features/home/presentation/page/post_details_page/post_details_page.h"

#include "config/router/router.h"
#include "core/params/filter_params.h"
#include "core/storage/app_data.h"
#include "features/home/data/rules/post_details_rules.h"
#include "features/home/presentation/widgets/post_details_widget/post_details_widget.h"
#include "features/home/repositories/main_repository.h"
#include "features/home/repositories/title_writes.h"
#include "features/profile/data/user_provider.h"
#include "widgets/common.h"
#include "widgets/input_widget/input_widget.h"
#include "widgets/scroll_bars.h"

#include <QDebug>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace tavora::app;
using namespace tavora::profile;
using namespace tavora::routing;
using namespace tavora::storage;
using namespace tavora::style;
using namespace tavora::widgets;

namespace tavora::home {

namespace {

const QString tutorialsTerm = QStringLiteral("192267");

} // namespace

PostDetailsPage::PostDetailsPage(MainRepository* repository, const UserProvider* user, QWidget* parent)
    : QWidget(parent)
    , m_repository(repository)
    , m_user(user)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, AppColors::black12);
    setPalette(pal);

    m_scroll = new QScrollArea;
    m_scroll->setWidgetResizable(true);
    styleScrollBars(m_scroll);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(directionality(m_scroll, this));

    // Made before the first `render()`, which uses it at once. It starts as a hidden child of the
    // page and shows up when a view takes it in.
    m_input = InputWidget::input(
        {.hint = QStringLiteral("فیلم چطور بود؟ نظرتو بم بگو"), .fillColor = AppColors::black22}, this);
    m_input->setObjectName(QStringLiteral("commentInput"));
    m_input->hide();
    connect(m_input->field(), &QLineEdit::returnPressed, this, [this] { sendComment(); });
    render();
}

PostDetailsPage::~PostDetailsPage() = default;

// Text that does not parse as an integer is ignored: `postId` stays unset and nothing is fetched.
void PostDetailsPage::setRouteArgument(const QVariant& argument)
{
    bool ok = false;
    const qint64 id = argument.toLongLong(&ok);
    if (ok)
        start(id);
}

void PostDetailsPage::start(qint64 id)
{
    // Set before the coroutines start, because `readToken()` and `getData()` both read it.
    postId = id;
    readToken();
    getData();
    getTutorials();
}

void PostDetailsPage::render()
{
    // The comment input survives the rebuild: take it out of the old content first.
    const bool hadFocus = m_input->field()->hasFocus();
    m_input->setParent(this);
    m_input->hide();
    QWidget* view = PostDetailsWidget::page(*this);
    // Read before the swap and set again after it, so an answer that arrives while the user is
    // reading does not send the page back to the top. The scroll bar limits the value to its
    // range.
    const int scrollTop = m_scroll->verticalScrollBar()->value();
    m_content = view;
    m_scroll->setWidget(view); // deletes the previous content
    m_scroll->verticalScrollBar()->setValue(scrollTop);
    // Hiding the input took its focus away. It is given back only when the new view shows the
    // input, so typing goes on through a rebuild.
    if (hadFocus && m_input->isVisible())
        m_input->field()->setFocus();
}

void PostDetailsPage::selectTab(PostDetailsTabEnum value)
{
    tab = value;
    render();
}

void PostDetailsPage::expandDescription()
{
    expanded = true;
    render();
}

void PostDetailsPage::onMainButton()
{
    // The user is read at the press, so the choice rests on the current data and not on what the
    // last rebuild saw.
    const std::optional<UserModel> user = userProvider() ? userProvider()->data() : std::optional<UserModel>();
    switch (mainButtonFor(token, details.get(), user)) {
    case MainButton::signIn:
        nextRoute(QStringLiteral("/register"), {}, true);
        break;
    case MainButton::buyPlan:
        buyPlan();
        break;
    case MainButton::watch:
        if (details)
            nextRoute(QStringLiteral("/post-link"), QVariant::fromValue(details));
        break;
    case MainButton::none:
        break;
    }
}

void PostDetailsPage::playPreview()
{
    if (!details || details->movie_demo.value_or(QString()).isEmpty())
        return;
    // The arguments go by position: an empty list, a copy of the record, the preview link and a
    // flag.
    nextRoute(QStringLiteral("/post-player"),
              QVariantList{QVariantList{}, QVariant::fromValue(*details), *details->movie_demo, false});
}

void PostDetailsPage::toggleBookmark()
{
    // When the record does not say whether the title is bookmarked there is no state to flip, so
    // nothing is sent.
    if (!details || !details->is_bookmark || !details->id)
        return;
    const bool add = !*details->is_bookmark;
    // The write runs in the background and the page does not wait for it: with `is_bookmark`
    // false, `add` is true, the write is sent and the button is redrawn as bookmarked at once.
    addWatchListInBackground(*details->id, add);
    details->is_bookmark = add;
    render();
}

void PostDetailsPage::replyTo(const QString& commentId)
{
    replyTarget = commentId;
    m_input->field()->setFocus();
    showSnackBar(QStringLiteral("نظر خودتون رو در مورد این نظر بنویسید"), AppColors::orange);
}

void PostDetailsPage::sendComment()
{
    const QString text = m_input->text().trimmed();
    // `sending` keeps a second press of Enter from posting the same text while the first is under
    // way. Text of blanks only is empty after trimming.
    if (text.isEmpty() || sending || !details)
        return;
    sending = true;
    render();
    runSendComment(details->id.value_or(0), text, replyTarget);
}

// The parameters are taken by value because the coroutine goes on after `sendComment()` has
// returned and its local text is gone.
QCoro::Task<> PostDetailsPage::runSendComment(qint64 id, QString text, std::optional<QString> parent)
{
    QPointer<PostDetailsPage> self(this);
    bool ok = false;
    try {
        if (MainRepository* repo = m_repository) {
            QCoro::Task<bool> sendingTask = repo->sendComment(id, text, parent);
            ok = co_await sendingTask;
        }
    } catch (const std::exception& e) {
        qWarning().noquote() << "sending a comment failed:" << e.what();
    }
    if (!self)
        co_return;
    replyTarget.reset();
    // Only a comment the service accepted empties the field. A refusal, an exception or an absent
    // repository leaves the typed text in place.
    if (ok) {
        m_input->setText(QString());
        m_input->field()->clearFocus();
        showSnackBar(QStringLiteral("نظر شما جهت بررسی توسط مدیریت ارسال شده."), AppColors::green1E);
    }
    sending = false;
    render();
    Q_EMIT commentSent();
}

QCoro::Task<> PostDetailsPage::readToken()
{
    QPointer<PostDetailsPage> self(this);
    QString value;
    try {
        QCoro::Task<QString> reading = AppData::getAccessToken();
        value = co_await reading;
    } catch (const std::exception& e) {
        qWarning().noquote() << "reading the access token failed:" << e.what();
    }
    if (!self)
        co_return;
    token = value;
    render();
    // A visit is reported only with both a token and an id. A failed read leaves the token empty,
    // so it reports none.
    if (!token.isEmpty() && postId)
        sendVisitInBackground(*postId);
    Q_EMIT tokenLoaded();
}

QCoro::Task<> PostDetailsPage::getData()
{
    QPointer<PostDetailsPage> self(this);
    loading = true;
    failed = false;
    render();
    std::optional<PostDetailsModel> fetched;
    bool unreadable = false;
    try {
        if (MainRepository* repo = m_repository) {
            QCoro::Task<std::optional<PostDetailsModel>> fetching = repo->getPostData(
                QString::number(postId.value_or(0)));
            fetched = co_await fetching;
        }
    } catch (const std::exception& e) {
        // A record the service sent in a shape we cannot read: shown as no record.
        qWarning().noquote() << "reading the title failed:" << e.what();
        unreadable = true;
    }
    if (!self)
        co_return; // the page is gone: none of its members may be touched
    failed = unreadable;
    // The old record stays in `details` until this point. An answer without a record gives null
    // with `failed` false; an exception gives null with `failed` true, which is how the view tells
    // the two apart. Each fetch makes a new shared record, so a holder of the earlier one keeps it
    // unchanged.
    details = fetched ? std::make_shared<PostDetailsModel>(*fetched) : nullptr;
    loading = false;
    render();
    Q_EMIT detailsLoaded();
}

QCoro::Task<> PostDetailsPage::getTutorials()
{
    QPointer<PostDetailsPage> self(this);
    QList<Post> list;
    try {
        if (MainRepository* repo = m_repository) {
            FilterParams params;
            params.page = 1;
            params.articles = QStringList{tutorialsTerm};
            QCoro::Task<QList<Post>> fetching = repo->getAllPost(params);
            list = co_await fetching;
        }
    } catch (const std::exception& e) {
        qWarning().noquote() << "reading the tutorials failed:" << e.what();
    }
    if (!self)
        co_return;
    // A failed fetch arrives here as an empty list and replaces the earlier one.
    tutorials = list;
    render();
}

QCoro::Task<> PostDetailsPage::buyPlan()
{
    QPointer<PostDetailsPage> self(this);
    QCoro::Task<QVariant> plans = nextRoute(QStringLiteral("/buy-plan"));
    co_await plans;
    if (!self)
        co_return;
    // The record is fetched again whatever the plan page returned, since a purchase may have
    // changed what the service sends for this title.
    getData();
}

} // namespace tavora::home
