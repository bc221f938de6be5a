/*
 * Builds the support page and ties its two contact cards to addresses fetched through the
 * repository. The constructor lays out the heading, divider and cards, wraps them in a loading
 * switch and starts getData(). That coroutine fills `data`, which openSupport() reads when a card
 * is clicked, so a click with no answer at hand ends quietly. The `loading` flag reaches the
 * screen through render().
 */
#include "features/profile/presentation/page/support_page.h"

#include "core/utils/external_links.h"
#include "features/profile/presentation/widgets/contact_card.h"
#include "features/profile/repositories/profile_repository.h"
#include "widgets/common.h"
#include "widgets/loading_switch.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QUrl>
#include <QVBoxLayout>

using namespace tavora::app;
using namespace tavora::json;
using namespace tavora::style;
using namespace tavora::widgets;

namespace tavora::profile {

namespace {
constexpr int cardGap = 16;
} // namespace

SupportPage::SupportPage(ProfileRepository& repository, QWidget* parent)
    : QWidget(parent)
    , m_repository(repository)
{
    // A plain QWidget paints no background of its own; auto-fill makes it paint the palette's
    // Window colour set below.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, AppColors::black12);
    setPalette(pal);

    m_content = new QWidget;
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(AppSizes::pagePadding, 20, AppSizes::pagePadding, AppSizes::pagePadding);
    column->setSpacing(0);
    auto* heading = new QLabel(QStringLiteral("پشتیبانی"));
    heading->setFont(bold18Style());
    heading->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::yellow0A.name()));
    column->addWidget(heading);
    column->addWidget(line(AppColors::grey, 0));

    auto* cards = new QHBoxLayout;
    cards->setSpacing(cardGap);
    m_telegram = new ContactCard(QStringLiteral("assets/images/png/telegram.png"), 28,
                                 QStringLiteral("پشتیبانی در تلگرام"));
    m_telegram->setObjectName(QStringLiteral("telegramCard"));
    connect(m_telegram, &QAbstractButton::clicked, this, [this] { openSupport("telegram_support"); });
    m_whatsapp = new ContactCard(QStringLiteral("assets/images/png/whatsapp.png"), 32,
                                 QStringLiteral("پشتیبانی در واتساپ"));
    m_whatsapp->setObjectName(QStringLiteral("whatsappCard"));
    connect(m_whatsapp, &QAbstractButton::clicked, this, [this] { openSupport("whatsapp_support"); });
    cards->addWidget(m_telegram, 1);
    cards->addWidget(m_whatsapp, 1);
    column->addLayout(cards);
    column->addStretch(1);

    m_body = new LoadingSwitch(m_content);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(directionality(m_body, this));

    // Must come last: a QCoro task starts running at once, and getData() calls render(), which
    // needs m_body to exist.
    getData();
}

bool SupportPage::showsLoading() const
{
    return m_body->showsLoading();
}

void SupportPage::render()
{
    m_body->setLoading(loading);
}

QCoro::Task<> SupportPage::getData()
{
    loading = true;
    render();
    // The page may be destroyed while the request is pending. The guard is null then, and the
    // coroutine ends before touching a member.
    QPointer<SupportPage> self(this);
    std::optional<jsonio::Json> answer;
    try {
        QCoro::Task<std::optional<jsonio::Json>> pending = m_repository.textPlan();
        answer = co_await pending;
    } catch (const std::exception& error) {
        qWarning() << "The support addresses could not be read:" << error.what();
    }
    if (!self)
        co_return;
    // After a failure `answer` is empty, so a repeated fetch that fails also drops the addresses
    // read earlier. loaded() is emitted in that case too.
    data = std::move(answer);
    loading = false;
    render();
    Q_EMIT loaded();
}

void SupportPage::openSupport(const char* key)
{
    if (!data || !data->is_object())
        return;
    // A missing key, a null or a number ends here, because reading a string out of another JSON
    // type would throw.
    const auto found = data->find(key);
    if (found == data->end() || !found->is_string())
        return;
    const QString address = QString::fromStdString(found->get<std::string>());
    // Only the allowed schemes reach the desktop; anything else leaves one console line.
    if (!openExternalLink(QUrl(address), ExternalSchemes::support))
        showSnackBar(QStringLiteral("این پیوند باز نشد."), AppColors::red);
}

} // namespace tavora::profile
