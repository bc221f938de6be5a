/*
 * Builds a plan's labels once, in the constructor, and paints the black body behind them. Whether
 * the plan has a discount picks one of two price layouts, and since the labels are not refreshed
 * later, a changed plan needs a new card. A tap is a left press followed by a left release inside
 * the card; the press is remembered between the two events and the callback runs last.
 */
#include "features/profile/presentation/widgets/plan_card.h"

#include "core/extensions/thousands.h"
#include "core/style/app_colors.h"
#include "core/style/app_styles.h"
#include "widgets/paint_helpers.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

using namespace tavora::app;
using namespace tavora::style;
using namespace tavora::widgets;

namespace tavora::profile {

namespace {

constexpr int cardRadius = 10;
constexpr int cardPaddingAcross = 16;
constexpr int cardPaddingDown = 14;

// The label is made without a parent, so the caller has to add it to a layout, which then gives it
// one. Plain text keeps markup characters in a plan name visible as typed.
QLabel* textLabel(const QString& text, const QFont& font, const QColor& color, const char* name)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// A missing price gives an empty text, not "0".
QString priceText(const std::optional<qint64>& value)
{
    return value ? groupThousands(*value) : QString();
}

QLabel* currencyLabel()
{
    return textLabel(QStringLiteral("تومان"), regular12Style(), AppColors::grey, "planCurrency");
}

} // namespace

StruckPriceLabel::StruckPriceLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
    // The strike line is measured from the raw text, which would be wrong if the label rendered
    // markup.
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QColor StruckPriceLabel::strikeColor() const
{
    return AppColors::grey;
}

void StruckPriceLabel::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    if (text().isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect area = contentsRect();
    const int textWidth = qMin(area.width(), fontMetrics().horizontalAdvance(text()));
    // `right()` is the last pixel inside the area, hence the + 1: in an area 100 wide from 0, a
    // text 40 wide starts at 99 - 40 + 1 = 60 and its line ends at 100.
    const int left = layoutDirection() == Qt::RightToLeft ? area.right() - textWidth + 1 : area.left();
    const qreal y = area.center().y() + 0.5;
    // Flat caps end the line exactly at the text's edges; square caps would add half the thickness
    // at each end.
    painter.setPen(QPen(strikeColor(), strikeThickness, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QPointF(left, y), QPointF(left + textWidth, y));
}

PlanCard::PlanCard(PlanModel plan, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent)
    , m_plan(std::move(plan))
    , m_onTap(std::move(onTap))
{
    if (m_onTap)
        setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(cardPaddingAcross, cardPaddingDown, cardPaddingAcross, cardPaddingDown);
    row->setSpacing(12);

    QLabel* name = textLabel(m_plan.name.value_or(QString()), bold16Style(), AppColors::yellow0A, "planName");
    name->setWordWrap(true);
    row->addWidget(name, 1, Qt::AlignLeading | Qt::AlignVCenter);

    auto* price = new QVBoxLayout;
    price->setSpacing(2);
    auto* current = new QHBoxLayout;
    current->setSpacing(6);
    // The full price is named "planPrice" in both branches, so `label("planPrice")` finds it with
    // or without a discount.
    if (hasDiscount()) {
        auto* full = new StruckPriceLabel(priceText(m_plan.price));
        full->setObjectName(QStringLiteral("planPrice"));
        full->setFont(regular12Style());
        QPalette pal = full->palette();
        pal.setColor(QPalette::WindowText, AppColors::grey);
        full->setPalette(pal);
        price->addWidget(full, 0, Qt::AlignTrailing);
        current->addWidget(
            textLabel(priceText(m_plan.price_off), regular16Style(), AppColors::yellow0A, "planPriceOff"));
    } else {
        current->addWidget(textLabel(priceText(m_plan.price), regular16Style(), AppColors::yellow0A, "planPrice"));
    }
    current->addWidget(currencyLabel(), 0, Qt::AlignVCenter);
    price->addLayout(current);
    // Works only after `addLayout`, because the alignment is set on an item already in the layout.
    price->setAlignment(current, Qt::AlignTrailing);
    row->addLayout(price);
}

// A missing "price_off" counts the same as 0.
bool PlanCard::hasDiscount() const
{
    return m_plan.price_off.value_or(0) != 0;
}

QLabel* PlanCard::label(const char* name) const
{
    return findChild<QLabel*>(QString::fromLatin1(name));
}

void PlanCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(roundedRectPath(rect(), cardRadius), AppColors::black);
}

// Any press rewrites the flag: with the left button held, a right press clears it, and the later
// left release is then no tap.
void PlanCard::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void PlanCard::mouseReleaseEvent(QMouseEvent* event)
{
    // Dragging off the card before letting go cancels the tap.
    const bool tapped = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (tapped && m_onTap)
        m_onTap(); // may replace this card: nothing after it
}

} // namespace tavora::profile
