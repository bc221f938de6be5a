#include "features/introducation/presentation/splash_page.h"

#include "config/app_colors.h"
#include "config/app_styles.h"
#include "core/widgets/common.h"
#include "core/widgets/paint_helpers.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QVBoxLayout>

namespace {
constexpr int kLogoWidth = 250;
constexpr int kGap = 20;
constexpr int kFadeMs = 1000;
}

SplashPage::SplashPage(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SplashPage"));
    setLayoutDirection(Qt::RightToLeft);

    auto* column = new QVBoxLayout(this);
    column->setSpacing(0);
    column->addStretch(1);

    auto* logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("splashLogo"));
    const QPixmap source = assetPixmap(QStringLiteral("assets/images/png/logo.png"));
    if (!source.isNull()) {
        const qreal dpr = devicePixelRatioF();
        QPixmap scaled = source.scaledToWidth(qRound(kLogoWidth * dpr), Qt::SmoothTransformation);
        scaled.setDevicePixelRatio(dpr);
        logo->setPixmap(scaled);
    }
    logo->setFixedWidth(kLogoWidth);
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

    m_items = {logo, title, spinner};
}

void SplashPage::fadeIn(QWidget* item)
{
    auto* effect = new QGraphicsOpacityEffect(item);
    effect->setOpacity(0);
    item->setGraphicsEffect(effect);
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
    if (!m_painted) {
        m_painted = true;
        Q_EMIT firstFramePainted();
    }
}
