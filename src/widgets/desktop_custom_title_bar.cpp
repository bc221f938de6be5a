/*
 * Replaces the system's title bar with a painted strip that drives the window it sits in. The
 * constructor lays out the row and connects the three buttons to calls on window(); full screen
 * goes through toggleFullScreen(), which keeps its own flag. A left press on the strip hands the
 * move over to the window system, so no mouse moves are tracked here.
 */
#include "widgets/desktop_custom_title_bar.h"

#include "core/style/app_colors.h"
#include "core/style/app_styles.h"
#include "widgets/paint_helpers.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

using namespace tavora::style;

namespace tavora::widgets {

namespace {

constexpr int kIconSize = 24;

// A white icon with no inner margin.
class TitleBarButton : public QAbstractButton {
public:
    TitleBarButton(const QString& asset, const QString& name, QWidget* parent)
        : QAbstractButton(parent)
        , m_asset(asset)
    {
        setObjectName(name);
        setCursor(Qt::PointingHandCursor);
        setFixedSize(kIconSize, kIconSize);
        // Reached with Tab but not by clicking, so a click on the bar leaves the keyboard focus
        // where it was.
        setFocusPolicy(Qt::TabFocus);
        // Makes Qt repaint the button when the pointer enters or leaves; paintEvent() reads
        // underMouse() and would otherwise show a stale highlight.
        setAttribute(Qt::WA_Hover);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        if (underMouse())
            painter.fillRect(rect(), AppColors::white12);
        painter.drawPixmap(rect(),
                           svgPixmap(m_asset, QSizeF(kIconSize, kIconSize), AppColors::white, devicePixelRatioF()));
    }

private:
    QString m_asset;
};

} // namespace

DesktopCustomTitleBar::DesktopCustomTitleBar(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("DesktopCustomTitleBar"));
    setFixedHeight(barHeight);
    // Set explicitly so that a right-to-left parent or application does not mirror the row: the
    // logo stays at the left and the buttons at the right.
    setLayoutDirection(Qt::LeftToRight);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addSpacing(10);
    auto* logo = new QLabel(this);
    logo->setPixmap(logoPixmap(16, logo->devicePixelRatioF()));
    logo->setFixedSize(16, 16);
    row->addWidget(logo);
    row->addSpacing(10);
    auto* title = new QLabel(QStringLiteral("Tavora"), this);
    title->setFont(regular14Style());
    QPalette titlePalette = title->palette();
    titlePalette.setColor(QPalette::WindowText, AppStyles::textColor);
    title->setPalette(titlePalette);
    row->addWidget(title);
    // Takes up the spare width, which pushes the buttons to the far edge.
    row->addStretch(1);

    m_minimise = new TitleBarButton(QStringLiteral("assets/images/svg/minus.svg"), QStringLiteral("minimise"), this);
    m_fullScreen = new TitleBarButton(QStringLiteral("assets/images/svg/maximize.svg"), QStringLiteral("fullScreen"),
                                      this);
    m_close = new TitleBarButton(QStringLiteral("assets/images/svg/close.svg"), QStringLiteral("close"), this);
    // The buttons have an icon and no text, so these names are what a screen reader can announce.
    m_minimise->setAccessibleName(QStringLiteral("کوچک کردن پنجره"));
    m_fullScreen->setAccessibleName(QStringLiteral("تمام صفحه"));
    m_close->setAccessibleName(QStringLiteral("بستن"));
    row->addWidget(m_minimise);
    row->addWidget(m_fullScreen);
    row->addWidget(m_close);
    row->addSpacing(6);

    // window() is looked up at the click, not now, so the bar may be built before it is put into
    // its final window.
    connect(m_minimise, &QAbstractButton::clicked, this, [this] { window()->showMinimized(); });
    connect(m_fullScreen, &QAbstractButton::clicked, this, &DesktopCustomTitleBar::toggleFullScreen);
    connect(m_close, &QAbstractButton::clicked, this, [this] { window()->close(); });
}

void DesktopCustomTitleBar::toggleFullScreen()
{
    // isFullScreen() reports this flag, which changes here alone; the window's own state is not
    // consulted.
    m_isFullScreen = !m_isFullScreen;
    if (m_isFullScreen)
        window()->showFullScreen();
    else
        window()->showNormal();
    update();
}

void DesktopCustomTitleBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), AppColors::titleBar38);
}

void DesktopCustomTitleBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // The handle is null until the window has a native counterpart. Presses on the logo and
        // the title arrive here too, because plain labels ignore them, while the buttons accept
        // their own left presses and so do not start a move.
        if (QWindow* handle = window()->windowHandle())
            handle->startSystemMove();
    }
    QWidget::mousePressEvent(event);
}

} // namespace tavora::widgets
