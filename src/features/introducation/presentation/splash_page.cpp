/*
 * Shows the start-up page and, behind it, finds a service host before the home page opens. The
 * constructor builds the column and, when the settings hold candidates, starts checkDomain()
 * without waiting for it; otherwise an error message takes the spinner's place. The first show
 * event fades the items in, and the first paint emits firstFramePainted() and queues the drawing
 * of the logo. checkDomain() is given the two repositories and not the page, so it can finish
 * after the page is deleted.
 */
#include "features/introducation/presentation/splash_page.h"

#include "config/router/router.h"
#include "core/settings/app_settings.h"
#include "core/storage/app_data.h"
#include "core/style/app_colors.h"
#include "core/style/app_styles.h"
#include "features/home/repositories/main_repository.h"
#include "features/introducation/data/host_selector.h"
#include "features/profile/repositories/profile_repository.h"
#include "widgets/common.h"
#include "widgets/paint_helpers.h"
#include "widgets/plain_label.h"

#include <QCoroTimer>
#include <QDebug>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QTimer>
#include <QVBoxLayout>

using namespace tavora::home;
using namespace tavora::profile;
using namespace tavora::routing;
using namespace tavora::settings;
using namespace tavora::storage;
using namespace tavora::style;
using namespace tavora::widgets;

namespace tavora::intro {

namespace {
constexpr int kLogoWidth = 250;
constexpr int kGap = 20;
constexpr int kFadeMs = 1000;

// Selects the service host and hands over to the home page. It goes on after the splash is
// gone: a candidate refusing the token opens sign-in while the selection continues.
QCoro::Task<> checkDomain(MainRepository& catalogue, ProfileRepository& profile)
{
    // The constructor drops this task, so an exception would reach nobody; it is logged here and
    // ends the run.
    try {
        // Let the first frame appear.
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        // This object lives in the coroutine frame, so probe host, candidates and marker stay the
        // same across the awaits below.
        const AppSettings settings = appSettings();
        HostSelector selector({}, {}, [&catalogue] { return catalogue.checkVersionWithResponse(); });
        const QString home = QStringLiteral("/home");
        const QVariant none;
        // Checked first, so that a missing connection gets its own message; no host is then tried
        // and nothing here retries.
        const bool online = co_await selector.hasInternet(settings.probeHost);
        if (!online) {
            showSnackBar(QStringLiteral("از اتصال به اینترنت مطمئن بشید و مجدد وارد برنامه شوید"), AppColors::red);
            co_return;
        }
        std::vector<HostCandidate> candidates = settings.candidates;
        QString marker = settings.ingressMarker;
        const auto selected = co_await selector.select(std::move(candidates), std::move(marker));
        if (!selected) {
            showSnackBar(QStringLiteral("یک مشکل غیرمنتظره رخ داده. لطفا کمی بعد تلاش کنید"), AppColors::red);
            co_return;
        }
        // Both branches hold the splash for a while: 2 seconds plus the getInfo() round trip with
        // a stored token, 3 seconds without one.
        const QString token = co_await AppData::getAccessToken();
        if (!token.isEmpty()) {
            co_await QCoro::sleepFor(std::chrono::seconds(2));
            // With a token, home opens only when getInfo() yields a user; on an empty result this
            // function changes no route.
            const auto user = co_await profile.getInfo();
            if (user)
                co_await nextRoute(home, none, true);
        } else {
            co_await QCoro::sleepFor(std::chrono::seconds(3));
            co_await nextRoute(home, none, true);
        }
    } catch (const std::exception& error) {
        qWarning().noquote() << "host selection stopped:" << error.what();
    }
}
} // namespace

SplashPage::SplashPage(MainRepository& catalogue, ProfileRepository& profile, QWidget* parent)
    : QWidget(parent)
    , m_catalogue(catalogue)
    , m_profile(profile)
{
    setObjectName(QStringLiteral("SplashPage"));
    setLayoutDirection(Qt::RightToLeft);

    auto* column = new QVBoxLayout(this);
    column->setSpacing(0);
    column->addStretch(1);

    auto* logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("splashLogo"));
    // The logo is drawn once the first frame is up: it fades in from nothing, and the first
    // frame should not wait for it.
    logo->setFixedSize(kLogoWidth, kLogoWidth);
    m_logo = logo;
    logo->setAlignment(Qt::AlignCenter);
    column->addWidget(logo, 0, Qt::AlignHCenter);
    column->addSpacing(kGap);

    auto* title = new QLabel(QStringLiteral("Tavora!"), this);
    title->setObjectName(QStringLiteral("splashTitle"));
    title->setFont(regular20Style());
    QPalette titlePalette = title->palette();
    titlePalette.setColor(QPalette::WindowText, AppColors::yellow0A);
    title->setPalette(titlePalette);
    column->addWidget(title, 0, Qt::AlignHCenter);
    column->addSpacing(kGap);

    QWidget* spinner = loading(AppColors::orangeAccent, this);
    spinner->setObjectName(QStringLiteral("splashLoading"));
    column->addWidget(spinner, 0, Qt::AlignHCenter);
    column->addStretch(1);

    // The fade list for showEvent(). The spinner must stay last, because the error branch below
    // drops it with removeLast().
    m_items = {logo, title, spinner};

    const QString settingsError = appSettingsError();
    if (!settingsError.isEmpty() || appSettings().candidates.empty()) {
        // Without settings there is no host to try: say so instead of spinning forever.
        auto* message = plainLabel(settingsError.isEmpty()
                                       ? QStringLiteral("تنظیمات برنامه پیدا نشد؛ فایل تنظیمات را بررسی کنید.")
                                       : settingsError,
                                   this);
        message->setObjectName(QStringLiteral("splashSettingsError"));
        message->setFont(regular14Style());
        message->setWordWrap(true);
        message->setAlignment(Qt::AlignCenter);
        QPalette messagePalette = message->palette();
        messagePalette.setColor(QPalette::WindowText, AppColors::red);
        message->setPalette(messagePalette);
        // count() is 7 here (stretch, logo, gap, title, gap, spinner, stretch), so the message
        // goes in at 6, above the closing stretch, and the column stays centred.
        column->insertWidget(column->count() - 1, message, 0, Qt::AlignHCenter);
        spinner->hide();
        m_items.removeLast();
        return;
    }
    // A QCoro task starts at once and goes on without its handle: it runs to its first await here,
    // and the rest follows from the event loop.
    checkDomain(m_catalogue, m_profile);
}

void SplashPage::fadeIn(QWidget* item)
{
    auto* effect = new QGraphicsOpacityEffect(item);
    effect->setOpacity(0);
    item->setGraphicsEffect(effect);
    // The animation is a child of the effect and the item owns the effect, so both go when the
    // effect is removed or the item is deleted.
    auto* animation = new QPropertyAnimation(effect, "opacity", effect);
    animation->setDuration(kFadeMs);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    // Once faded in, the item paints directly again.
    connect(animation, &QPropertyAnimation::finished, item, [item] { item->setGraphicsEffect(nullptr); });
    animation->start();
}

void SplashPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A page that is hidden and shown again does not fade a second time.
    if (m_faded)
        return;
    m_faded = true;
    for (QWidget* item : std::as_const(m_items))
        fadeIn(item);
}

void SplashPage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), AppColors::black12);
    // Set before the signal goes out, so a repaint caused by a slot cannot emit it again.
    if (!m_painted) {
        m_painted = true;
        Q_EMIT firstFramePainted();
        // The zero timer fires once this paint has returned to the event loop; with m_logo as its
        // context it does nothing if the logo is deleted first.
        QTimer::singleShot(0, m_logo,
                           [logo = m_logo] { logo->setPixmap(logoPixmap(kLogoWidth, logo->devicePixelRatioF())); });
    }
}

} // namespace tavora::intro
