/*
 * Shows a scrolling form for the user's names, e-mail, phone and avatar, and sends the edits
 * through the profile repository. The constructor builds the widgets once; the first show posts
 * open(), which copies the user's data into the inputs and starts fetching the avatars. From then
 * on render() brings the picture, the name heading, the phone lock and the save button in line
 * with the user data, the avatar list, the chosen avatar and the saving flag, so code that changes
 * one of these calls it afterwards. It leaves the input texts alone, so a user-data change does
 * not overwrite what is being typed. A save goes from save(), which checks and collects the
 * inputs, to runSave(), which waits for the repository.
 */
#include "features/profile/presentation/page/edit_info_page.h"

#include "features/profile/data/user_provider.h"
#include "features/profile/presentation/widgets/avatar_chooser.h"
#include "features/profile/presentation/widgets/round_avatar.h"
#include "features/profile/repositories/profile_repository.h"
#include "widgets/bottom_sheet.h"
#include "widgets/common.h"
#include "widgets/input_widget/input_widget.h"
#include "widgets/scroll_bars.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

using namespace tavora::json;
using namespace tavora::style;
using namespace tavora::widgets;
using namespace tavora::app;

namespace tavora::profile {

namespace {

constexpr int avatarSize = 120;
constexpr int saveHeight = 40;
constexpr int labelGap = 16;
constexpr int rowGap = 16;
constexpr qreal chooserWidth = 0.4;

// A text field of an avatar object ("" when it is missing or not a text).
QString textOf(const jsonio::Json& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        return {};
    return jsonio::toQString(it->get<std::string>());
}

// The avatar's id as the service sent it: its text, or a number's digits.
std::optional<QString> idOf(const jsonio::Json& object)
{
    const auto it = object.find("id");
    // Without an id there is nothing to send: the empty result makes runSave() skip the avatar
    // request.
    if (it == object.end() || it->is_null())
        return std::nullopt;
    return jsonio::textForm(*it);
}

// The member pointer lets one helper read any optional text of the user; no user and an unset
// field both come out as "".
QString userText(const std::optional<UserModel>& user, std::optional<QString> UserModel::*field)
{
    return user ? ((*user).*field).value_or(QString()) : QString();
}

QLabel* rowLabel(const QString& text, const QColor& color)
{
    auto* label = new QLabel(text);
    label->setFont(regular14Style());
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
    return label;
}

} // namespace

EditInfoPage::EditInfoPage(ProfileRepository& repository, const UserProvider& users, QWidget* parent)
    : QWidget(parent)
    , m_repository(repository)
    , m_users(users)
{
    setObjectName(QStringLiteral("EditInfoPage"));
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // See-through by palette, not by a style sheet: a sheet would restyle the inputs inside.
    scroll->viewport()->setAutoFillBackground(false);
    styleScrollBars(scroll);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 40, 24, 40);
    column->setSpacing(0);

    m_avatar = new RoundAvatar(QString(), {.diameter = avatarSize, .whiteDisc = true, .editBadge = true}, content);
    m_avatar->setObjectName(QStringLiteral("editAvatar"));
    m_avatar->setAccessibleName(QStringLiteral("انتخاب آواتار"));
    connect(m_avatar, &QAbstractButton::clicked, this, &EditInfoPage::openAvatarChooser);
    column->addWidget(m_avatar, 0, Qt::AlignHCenter);
    column->addSpacing(14);

    m_name = new QLabel(content);
    m_name->setObjectName(QStringLiteral("editName"));
    m_name->setTextFormat(Qt::PlainText);
    m_name->setFont(bold18Style());
    m_name->setAlignment(Qt::AlignCenter);
    QPalette namePalette = m_name->palette();
    namePalette.setColor(QPalette::WindowText, AppColors::yellow0A);
    m_name->setPalette(namePalette);
    column->addWidget(m_name);
    column->addSpacing(30);

    // Adds one labelled input at the end of the column and returns it, so the order of the calls
    // below is the order on screen.
    auto addRow = [&](const QString& text, const char* name) {
        InputBox* input = InputWidget::input({.fillColor = AppColors::black12}, content);
        input->setObjectName(QString::fromLatin1(name));
        input->setAccessibleName(text);
        input->field()->setAccessibleName(text);
        auto* row = new QHBoxLayout;
        row->setSpacing(0);
        row->addStretch(1);
        QLabel* before = rowLabel(text, AppColors::white);
        row->addWidget(before);
        row->addSpacing(labelGap);
        row->addWidget(input);
        row->addSpacing(labelGap);
        // The same label in transparent ink keeps the input in the middle.
        QLabel* after = rowLabel(text, AppColors::transparent);
        row->addWidget(after);
        row->addStretch(1);
        column->addLayout(row);
        column->addSpacing(rowGap);
        m_rowLabels << before << after;
        return input;
    };
    firstName = addRow(QStringLiteral("نام"), "firstName");
    lastName = addRow(QStringLiteral("نام خانوادگی"), "lastName");
    email = addRow(QStringLiteral("ایمیل"), "email");
    displayName = addRow(QStringLiteral("نام نمایشی"), "displayName");
    phone = addRow(QStringLiteral("شماره موبایل"), "phone");
    // Each row already leaves rowGap below it, so adding 30 - 16 = 14 makes the space above the
    // button 30.
    column->addSpacing(30 - rowGap);

    // The width given here is only a start value; applyWidths() replaces it before the constructor
    // ends.
    m_save = button({.color = AppColors::yellow0A,
                     .onTap = [this] { save(); },
                     .text = QStringLiteral("ذخیره"),
                     .height = saveHeight,
                     .width = 1,
                     .textColor = AppColors::black},
                    content);
    m_save->setObjectName(QStringLiteral("saveButton"));
    column->addWidget(m_save, 0, Qt::AlignHCenter);
    column->addStretch(1);
    scroll->setWidget(content);
    // Has to come after setWidget(), which turns the background filling of its widget on.
    content->setAutoFillBackground(false);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(directionality(scroll));

    if (const UserProvider* users = userProvider())
        connect(users, &UserProvider::changed, this, &EditInfoPage::render);
    // Both calls use the inputs and the button without null checks, so they stay below the code
    // that creates them.
    applyWidths();
    render();
}

EditInfoPage::~EditInfoPage()
{
    // The chooser belongs to the window, not to the page: it goes with the page.
    if (m_chooser)
        m_chooser->deleteLater();
}

// Looks at the stored user, not at the input, so typing a number does not lock the field.
bool EditInfoPage::phoneOnRecord() const
{
    const UserProvider* users = userProvider();
    return users && users->data() && !users->data()->phone.value_or(QString()).isEmpty();
}

void EditInfoPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // m_opened changes only when the posted call runs, so several shows may each post one; open()
    // itself lets just the first through.
    if (!m_opened)
        QTimer::singleShot(0, this, &EditInfoPage::open); // after the first frame
}

void EditInfoPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    applyWidths();
}

void EditInfoPage::applyWidths()
{
    // A quarter of the window for the inputs and the button.
    const int quarter = qMax(160, getScreenSize().width() / 4);
    for (InputBox* input : {firstName, lastName, email, displayName, phone})
        input->setFixedWidth(quarter);
    m_save->setFixedWidth(quarter);
}

// Fills the inputs a single time; running again would replace the user's edits with the stored
// values.
void EditInfoPage::open()
{
    if (m_opened)
        return;
    m_opened = true;
    const UserProvider* users = userProvider();
    const std::optional<UserModel> user = users ? users->data() : std::optional<UserModel>();
    firstName->setText(userText(user, &UserModel::first_name));
    lastName->setText(userText(user, &UserModel::last_name));
    email->setText(userText(user, &UserModel::user_email));
    displayName->setText(userText(user, &UserModel::display_name));
    phone->setText(userText(user, &UserModel::phone));
    render();
    // Not waited for: the page is usable at once, and the avatar can be tapped when the list has
    // arrived.
    getAvatars();
}

QCoro::Task<> EditInfoPage::getAvatars()
{
    QPointer<EditInfoPage> self(this);
    loadingAvatars = true;
    jsonio::JsonList answer;
    try {
        QCoro::Task<jsonio::JsonList> fetching = m_repository.listAvatar();
        answer = co_await fetching;
    } catch (const std::exception& e) {
        // After a failure the answer is still empty, so the code below ends the loading state with
        // no avatars and the chooser stays shut.
        qWarning().noquote() << "fetching the avatars failed:" << e.what();
    }
    // The page may have been destroyed during the wait, so no member is touched before this check.
    if (!self)
        co_return;
    avatars = std::move(answer);
    loadingAvatars = false;
    render();
    Q_EMIT avatarsLoaded();
}

void EditInfoPage::render()
{
    const UserProvider* users = userProvider();
    const std::optional<UserModel> user = users ? users->data() : std::optional<UserModel>();
    // A chosen avatar takes precedence over the stored one, which previews it before it is saved.
    m_avatar->setAddress(chosenAvatar ? textOf(*chosenAvatar, "url") : userText(user, &UserModel::avatar));
    // The hand cursor appears only when there are avatars, the same condition under which a tap
    // can open the chooser.
    m_avatar->setCursor(avatars.isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
    m_name->setText(userText(user, &UserModel::user_nicename));
    phone->setReadOnly(phoneOnRecord());
    m_save->setLoading(saving);
}

void EditInfoPage::openAvatarChooser()
{
    if (avatars.isEmpty() || m_chooser)
        return;
    QStringList addresses;
    // Adds one address per avatar, "" included, so an index from the chooser fits the avatars list
    // as well.
    for (const jsonio::Json& avatar : std::as_const(avatars))
        addresses << textOf(avatar, "url");
    // The cells are sized for the sheet's content width, so this call and BottomSheet::open() must
    // get the same chooserWidth.
    const int cell = AvatarChooser::cellSizeFor(BottomSheet::contentWidth(this, chooserWidth));
    auto* grid = new AvatarChooser(addresses, cell, [self = QPointer<EditInfoPage>(this)](int index) {
        if (self)
            self->chooseAvatar(index);
    });
    m_chooser = BottomSheet::open(this, grid, chooserWidth);
}

// Only remembers and shows the choice; nothing is sent until save().
void EditInfoPage::chooseAvatar(int index)
{
    if (index < 0 || index >= avatars.size())
        return;
    chosenAvatar = avatars.at(index);
    render();
    if (m_chooser)
        m_chooser->dismiss();
}

void EditInfoPage::save()
{
    if (saving)
        return;
    const QString first = firstName->text().trimmed();
    const QString last = lastName->text().trimmed();
    const QString display = displayName->text().trimmed();
    // The texts are trimmed first, so a name of spaces counts as empty. E-mail and phone may stay
    // empty.
    if (first.isEmpty() || last.isEmpty() || display.isEmpty()) {
        showSnackBar(QStringLiteral("لطفا اطاعات خود را تکمیل کنید"), AppColors::red);
        return;
    }
    // Set before runSave() starts, since that clears it at its end; it also blocks a second save
    // meanwhile.
    saving = true;
    render();
    // With a phone on record no phone is sent.
    const QString phoneText = phoneOnRecord() ? QString() : phone->text().trimmed();
    const std::optional<QString> avatarId = chosenAvatar ? idOf(*chosenAvatar) : std::nullopt;
    runSave(first, last, display, email->text().trimmed(), phoneText, avatarId);
}

// The arguments are taken by value because they are used after a wait, when the inputs they came
// from may be gone.
QCoro::Task<> EditInfoPage::runSave(QString first, QString last, QString display, QString mail, QString phoneText,
                                    std::optional<QString> avatarId)
{
    QPointer<EditInfoPage> self(this);
    bool ok = false;
    try {
        // The save goes through even if the page closes meanwhile; only the page's own
        // state waits for it.
        ProfileRepository& repository = m_repository;
        // The avatar goes first. If that request throws, the details are not sent and ok stays
        // false; a plain false answer does not stop them.
        if (avatarId) {
            QCoro::Task<bool> setting = repository.setAvatar(*avatarId);
            co_await setting; // its answer is not looked at
        }
        // The page may be gone by now, so this uses only the local reference and the parameters,
        // and the repository has to outlive the page.
        QCoro::Task<bool> changing = repository.changeInfo(first, last, display, mail, phoneText);
        ok = co_await changing;
    } catch (const std::exception& e) {
        qWarning().noquote() << "saving the personal details failed:" << e.what();
    }
    if (!self)
        co_return;
    saving = false;
    render();
    if (ok)
        showSnackBar(QStringLiteral("بروزرسانی اطلاعات با موفقیت انجام شد."), AppColors::green1E);
    // Sent for success and failure alike, after the saving flag is cleared, so a listener finds
    // the page ready for another save.
    Q_EMIT saveFinished(ok);
}

} // namespace tavora::profile
