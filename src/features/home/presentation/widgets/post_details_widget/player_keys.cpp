/*
 * Translates key presses into player actions and shows the viewer a card listing those keys.
 * playerKeyAction is a pure mapping: it returns the action and leaves carrying it out to the
 * caller. playerKeyHelp holds the text of the card and feeds the overlay's size, its painting and
 * its description for screen readers. The mapping and the help rows are separate lists, so a
 * change to a key has to be made in both.
 */
#include "features/home/presentation/widgets/post_details_widget/player_keys.h"

#include "core/style/app_colors.h"
#include "core/style/app_styles.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

using namespace tavora::style;

namespace tavora::home {

namespace {

// Pixel measures shared by sizeHint and paintEvent; the two must go on using the same ones or the
// rows will not fit the card.
constexpr int rowHeight = 30;
constexpr int margin = 20;
constexpr int keyColumn = 110;
constexpr int titleHeight = 40;

} // namespace

std::optional<PlayerKeyAction> playerKeyAction(int key, Qt::KeyboardModifiers modifiers)
{
    modifiers &= ~Qt::KeypadModifier;
    // Shift is not in the test, so Shift+F still gives fullScreen while Ctrl+F gives nothing.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return std::nullopt;
    // "?" is typed with Shift on most layouts; the other keys mean the same with or without it.
    switch (key) {
    case Qt::Key_Space:
    case Qt::Key_K:
        return PlayerKeyAction::togglePause;
    case Qt::Key_Left:
        return PlayerKeyAction::back10;
    case Qt::Key_Right:
        return PlayerKeyAction::forward10;
    case Qt::Key_Up:
        return PlayerKeyAction::volumeUp;
    case Qt::Key_Down:
        return PlayerKeyAction::volumeDown;
    case Qt::Key_M:
        return PlayerKeyAction::toggleMute;
    case Qt::Key_F:
        return PlayerKeyAction::fullScreen;
    case Qt::Key_S:
        return PlayerKeyAction::nextSubtitle;
    case Qt::Key_A:
        return PlayerKeyAction::nextAudio;
    case Qt::Key_N:
        return PlayerKeyAction::nextEpisode;
    case Qt::Key_Escape:
        return PlayerKeyAction::leave;
    case Qt::Key_Question:
        return PlayerKeyAction::toggleHelp;
    default:
        return std::nullopt;
    }
}

const QList<PlayerKeyHelpRow>& playerKeyHelp()
{
    // Built on the first call and kept until the program ends, so callers can hold the reference
    // and repaints do not rebuild the strings.
    static const QList<PlayerKeyHelpRow> rows{
        {QStringLiteral("Space / K"), QStringLiteral("پخش یا توقف")},
        {QStringLiteral("← / →"), QStringLiteral("۱۰ ثانیه عقب یا جلو")},
        {QStringLiteral("↑ / ↓"), QStringLiteral("بلندتر یا آهسته‌تر کردن صدا")},
        {QStringLiteral("M"), QStringLiteral("قطع یا وصل صدا")},
        {QStringLiteral("F"), QStringLiteral("تمام صفحه (دوبار کلیک هم)")},
        {QStringLiteral("S"), QStringLiteral("زیرنویس بعدی")},
        {QStringLiteral("A"), QStringLiteral("صدای بعدی")},
        {QStringLiteral("N"), QStringLiteral("قسمت بعدی")},
        {QStringLiteral("Esc"), QStringLiteral("بستن پنل‌ها یا خروج از تمام صفحه")},
        {QStringLiteral("?"), QStringLiteral("نمایش یا بستن این راهنما")},
    };
    return rows;
}

PlayerKeyHelpOverlay::PlayerKeyHelpOverlay(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("playerKeyHelp"));
    setLayoutDirection(Qt::RightToLeft);
    // Clicks pass through the card to what lies under it, and with no focus policy the card does
    // not take the keyboard by click or Tab.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(QStringLiteral("راهنمای کلیدهای پخش کننده"));
    // The rows are painted rather than made of labels, so a screen reader would find no text; the
    // same table is given to it as a description, one row to a line.
    QStringList lines;
    for (const PlayerKeyHelpRow& row : playerKeyHelp())
        lines << row.keys + QStringLiteral(": ") + row.action;
    setAccessibleDescription(lines.join(QLatin1Char('\n')));
    // An explicit hide keeps the card closed when its parent is shown, until someone calls show.
    hide();
}

QSize PlayerKeyHelpOverlay::sizeHint() const
{
    // Must be the font paintEvent uses for the actions, or the measured width would not match the
    // drawn text.
    const QFontMetrics metrics(regular14Style());
    int widest = 0;
    for (const PlayerKeyHelpRow& row : playerKeyHelp())
        widest = qMax(widest, metrics.horizontalAdvance(row.action));
    // With 10 rows the height is 40 + 40 + 300 = 380. If the widest action takes 180, the width is
    // 40 + 110 + 180 = 330.
    return {margin * 2 + keyColumn + widest, margin * 2 + titleHeight + rowHeight * int(playerKeyHelp().size())};
}

void PlayerKeyHelpOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), 12, 12);
    painter.fillPath(card, AppColors::withAlpha(AppColors::black, 200));

    // The widget's layout direction does not move painted rectangles, so the right-to-left order
    // comes from these coordinates. At a width of 330 the keys take x 200 to 310 and the actions
    // 20 to 200.
    const int right = width() - margin;
    painter.setFont(bold16Style());
    painter.setPen(AppColors::yellow0A);
    painter.drawText(QRect(margin, margin, width() - 2 * margin, titleHeight - 10), Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("کلیدهای پخش کننده"));
    // Rows start at 60, below the title's 30 pixel box and a 10 pixel gap; ten of them end at 360,
    // which leaves the bottom margin of a card 380 high.
    int y = margin + titleHeight;
    for (const PlayerKeyHelpRow& row : playerKeyHelp()) {
        painter.setFont(bold14Style());
        painter.setPen(AppColors::yellow0A);
        const QRect keys(right - keyColumn, y, keyColumn, rowHeight);
        painter.drawText(keys, Qt::AlignRight | Qt::AlignVCenter, row.keys);
        painter.setFont(regular14Style());
        painter.setPen(AppColors::white);
        const QRect action(margin, y, right - keyColumn - margin, rowHeight);
        painter.drawText(action, Qt::AlignRight | Qt::AlignVCenter, row.action);
        y += rowHeight;
    }
}

} // namespace tavora::home
