/*
 * Lays out the app's frame, a menu column, a thin divider and the page stack, and handles taps on
 * the menu. A tap runs from NavigationItem's click to SideMenuWidget::tap(), which writes the
 * shared currentPage, refreshes the items and starts navigation. A change signalled by the
 * PageProvider reaches the same refreshItems(). Items keep no selected flag: each compares
 * currentPage with its own member when it refreshes or paints. Both classes hold the provider by
 * reference, so it must outlive them.
 */
#include "widgets/side_menu_widget.h"

#include "config/router/router.h"
#include "core/provider/page_provider.h"
#include "core/storage/app_data.h"
#include "core/style/app_colors.h"
#include "core/style/app_styles.h"
#include "widgets/paint_helpers.h"

#include <QCoroTask>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QVariantAnimation>

using namespace tavora::app;
using namespace tavora::routing;
using namespace tavora::storage;
using namespace tavora::style;

namespace tavora::widgets {

namespace {

constexpr int kMenuWidth = 85;
constexpr int kIconWidth = 30;
constexpr int kLabelGap = 4;
constexpr int kBottomGap = 12;
constexpr int kFadeMs = 300;

struct MenuEntry {
    const char* icon;
    const char* label;
    PageNameEnum member;
    // Null for the profile entry, so tap() has to handle that page before it reads the route.
    const char* route;
};

// Top to bottom; the profile entry's route depends on the stored token.
const MenuEntry kCategory{"assets/images/svg/category.svg", "دسته بندی", PageNameEnum::category, "/categories"};
const MenuEntry kMiddle[] = {
    {"assets/images/svg/search.svg", "جستجو", PageNameEnum::search, "/search"},
    {"assets/images/svg/home.svg", "خانه", PageNameEnum::home, "/home"},
    {"assets/images/svg/movie.svg", "فیلم ها", PageNameEnum::movies, "/movies"},
    {"assets/images/svg/series.svg", "سریال ها", PageNameEnum::series, "/series"},
    {"assets/images/svg/bookmark.svg", "علاقه مندی", PageNameEnum::bookmarks, "/bookmark"},
    {"assets/images/svg/import.svg", "دانلود منیجر", PageNameEnum::downloadManager, "/download-manager"},
};
const MenuEntry kProfile{"assets/images/svg/profile.svg", "پروفایل", PageNameEnum::profile, nullptr};

// Returns null for a page that has no menu entry; tap() then does nothing.
const MenuEntry* entryFor(PageNameEnum member)
{
    if (member == kCategory.member)
        return &kCategory;
    if (member == kProfile.member)
        return &kProfile;
    for (const MenuEntry& entry : kMiddle) {
        if (entry.member == member)
            return &entry;
    }
    return nullptr;
}

// Reads the token, then opens the profile, or sign-in when nobody is signed in. The page
// may be gone by then; navigation does not need it.
QCoro::Task<> openProfileRoute()
{
    const QString token = co_await AppData::getAccessToken();
    co_await nextRoute(token.isEmpty() ? QStringLiteral("/register") : QStringLiteral("/profie"), {}, true);
}

} // namespace

// The label starts fully shown or fully hidden, without a fade. isCurrent() reads m_member and
// m_pages, so the class must declare both before m_labelOpacity.
NavigationItem::NavigationItem(std::function<void()> onTap, const QString& iconAsset, const QString& label,
                               PageNameEnum member, PageProvider& pages, QWidget* parent)
    : QAbstractButton(parent)
    , m_onTap(std::move(onTap))
    , m_icon(iconAsset)
    , m_label(label)
    , m_member(member)
    , m_pages(pages)
    , m_labelOpacity(isCurrent() ? 1.0 : 0.0)
{
    setObjectName(QStringLiteral("nav:") + toString(member));
    setText(label); // what a screen reader reads; drawn by paintEvent
    // Tab reaches the item, but a mouse click does not move the focus to it.
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_onTap)
            m_onTap();
    });
    setCursor(Qt::PointingHandCursor);
    setFixedWidth(kMenuWidth);
    // Exactly as high as its hint, which measures the label's font: read when the menu is
    // laid out, not here.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_fade = new QVariantAnimation(this);
    m_fade->setDuration(kFadeMs);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_labelOpacity = value.toReal();
        update();
    });
}

bool NavigationItem::isCurrent() const
{
    return m_pages.currentPage == m_member;
}

QSize NavigationItem::sizeHint() const
{
    // With a label 15 pixels high, the item is 30 + 4 + 15 + 12 = 61 high.
    const int labelHeight = QFontMetrics(regular12Style()).height();
    return {kMenuWidth, kIconWidth + kLabelGap + labelHeight + kBottomGap};
}

void NavigationItem::refresh()
{
    const qreal target = isCurrent() ? 1.0 : 0.0;
    // qFuzzyCompare is relative and does not work against zero, so both sides are shifted by 1. A
    // running fade is never skipped: just after its start the opacity may still be 0, equal to a
    // new target of 0, while the animation is heading for 1.
    if (qFuzzyCompare(m_labelOpacity + 1, target + 1) && m_fade->state() != QAbstractAnimation::Running)
        return;
    m_fade->stop();
    // Starting from the present opacity avoids a jump: a fade turned back at 0.4 goes from 0.4
    // down to 0.
    m_fade->setStartValue(m_labelOpacity);
    m_fade->setEndValue(target);
    m_fade->start();
    // The icon's tint changes at once with the current page; only the label fades.
    update();
}

void NavigationItem::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor tint = isCurrent() ? AppColors::yellow0A : AppColors::white;
    const QSizeF natural = svgNaturalSize(m_icon);
    // Keeps the picture's proportions at a width of 30: a 24x20 icon becomes 25 high. An icon that
    // cannot be read counts as square, which also avoids dividing by zero.
    const qreal iconHeight = natural.isEmpty() ? kIconWidth : kIconWidth * natural.height() / natural.width();
    const QRectF iconBox((width() - kIconWidth) / 2.0, 0, kIconWidth, iconHeight);
    // The empty source rectangle means the whole pixmap, whose pixel size differs from iconBox on
    // a scaled screen.
    painter.drawPixmap(iconBox, svgPixmap(m_icon, iconBox.size(), tint, devicePixelRatioF()), QRectF());
    if (m_labelOpacity > 0) {
        // Set after the icon is drawn, so the fade touches the label alone. The label stays yellow
        // while it fades out, when the icon is already white.
        painter.setOpacity(m_labelOpacity);
        painter.setFont(regular12Style());
        painter.setPen(AppColors::yellow0A);
        const QRectF labelBox(0, iconHeight + kLabelGap, width(), QFontMetrics(regular12Style()).height());
        painter.drawText(labelBox, Qt::AlignHCenter | Qt::AlignTop, m_label);
    }
}

SideMenuWidget::SideMenuWidget(PageProvider& pages, QWidget* parent)
    : QWidget(parent)
    , m_pages(pages)
{
    setObjectName(QStringLiteral("SideMenuWidget"));
    // Right to left, the first widget of the row lands on the right: the menu, then the divider,
    // then the pages.
    setLayoutDirection(Qt::RightToLeft);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    m_menu = new QWidget(this);
    m_menu->setFixedWidth(kMenuWidth);
    auto* column = new QVBoxLayout(m_menu);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Builds one item: its tap action, icon, label and the page it stands for.
    auto navigationItem = [this, column](const MenuEntry& entry) {
        const PageNameEnum member = entry.member;
        auto* item = new NavigationItem([this, member] { tap(member); }, QString::fromUtf8(entry.icon),
                                        QString::fromUtf8(entry.label), member, m_pages, m_menu);
        m_items.append(item);
        column->addWidget(item, 0, Qt::AlignHCenter);
    };
    // The two equal stretches below share the spare height, which keeps the middle group between
    // the category item at the top and the profile item at the bottom.
    column->addSpacing(20);
    navigationItem(kCategory);
    column->addStretch(1);
    for (const MenuEntry& entry : kMiddle)
        navigationItem(entry);
    column->addStretch(1);
    navigationItem(kProfile);
    row->addWidget(m_menu);
    // The column shows with the frame's first showing: until then no layout measures its items
    // (the splash and sign-in never show the frame, and the fonts may still be on their way).
    m_menu->hide();

    auto* divider = new QWidget(this);
    divider->setFixedWidth(1); // half a logical pixel is drawn as the thinnest line
    divider->setAutoFillBackground(true);
    QPalette dividerPalette = divider->palette();
    dividerPalette.setColor(QPalette::Window, AppColors::grey70);
    divider->setPalette(dividerPalette);
    row->addWidget(divider);

    m_pageStack = new QStackedWidget(this);
    m_pageStack->setLayoutDirection(Qt::RightToLeft);
    // The stack is the only stretching widget in the row and takes all the width the menu and
    // divider leave.
    row->addWidget(m_pageStack, 1);

    connect(&m_pages, &PageProvider::changed, this, &SideMenuWidget::refreshItems);
}

void SideMenuWidget::showEvent(QShowEvent* event)
{
    // The constructor hid the column explicitly, so showing the frame alone would not bring it
    // back.
    m_menu->show();
    QWidget::showEvent(event);
}

NavigationItem* SideMenuWidget::item(PageNameEnum member) const
{
    for (NavigationItem* item : m_items) {
        if (item->member() == member)
            return item;
    }
    return nullptr;
}

void SideMenuWidget::refreshItems()
{
    // as_const keeps the loop from detaching the list, which would copy it if it were shared.
    for (NavigationItem* item : std::as_const(m_items))
        item->refresh();
}

void SideMenuWidget::tap(PageNameEnum member)
{
    // Tapping the item of the page already open starts no second navigation.
    if (m_pages.currentPage == member)
        return;
    // Looked up before currentPage is written, so a page without an entry leaves the selection
    // unchanged.
    const MenuEntry* entry = entryFor(member);
    if (!entry)
        return;
    // The field is written without notifying; the frame re-renders itself.
    m_pages.currentPage = member;
    // Must follow the assignment, since each item reads currentPage to choose its fade target. The
    // provider's signal does not do it for this write.
    refreshItems();
    if (member == PageNameEnum::profile) {
        // The returned task is dropped; a QCoro task starts at once and runs on without its
        // handle. The return below keeps the null route of this entry from being read.
        openProfileRoute();
        return;
    }
    nextRoute(QString::fromLatin1(entry->route), {}, true);
}

} // namespace tavora::widgets
