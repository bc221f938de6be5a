/*
 * Lays out one movie request in three rows: the two names, the year beside the remove button, and
 * the centred status. The texts are read from the request once, in the constructor. Plain texts
 * get their box from a style sheet while the button paints its own, and both use the same
 * constants so that they look alike side by side.
 */
#include "features/profile/presentation/widgets/request_card.h"

#include "core/style/app_styles.h"
#include "features/profile/data/request_status.h"
#include "widgets/paint_helpers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

using namespace tavora::style;
using namespace tavora::widgets;

namespace tavora::profile {

namespace {

constexpr int cardRadius = 12;
constexpr int cardPadding = 12;
constexpr int boxHeight = 40;
constexpr int boxRadius = 8;
constexpr int boxPadding = 10;
constexpr int gap = 10;

// Needed for translucent colours, because `QColor::name()` gives "#rrggbb" and drops the alpha.
// Alpha is written from 0 to 255: half-transparent white becomes "rgba(255, 255, 255, 128)".
QString colorCss(const QColor& color)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}

// A service text in a dark rounded box, light translucent white, on one line.
QLabel* textBox(const std::optional<QString>& text, QWidget* parent)
{
    // A missing text still makes an empty box, so the row keeps its shape.
    auto* label = new QLabel(text.value_or(QString()), parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(regular14Style());
    label->setAlignment(Qt::AlignCenter);
    label->setFixedHeight(boxHeight);
    label->setMinimumWidth(0);
    // With the width hint ignored, a long text cannot widen the card or take space from its
    // neighbour.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    label->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border-radius: %3px; padding: 0 %4px; }")
                             .arg(AppColors::black22.name(), colorCss(AccountColors::lightWhite))
                             .arg(boxRadius)
                             .arg(boxPadding));
    return label;
}

} // namespace

TextBoxButton::TextBoxButton(const QString& text, const QColor& textColor, QWidget* parent)
    : QAbstractButton(parent)
    , m_textColor(textColor)
{
    setText(text);
    setFont(regular14Style());
    setFixedHeight(boxHeight);
    // The same policy as in `textBox`, so the year and the button share their row equally.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

// A text 90 wide gives 90 + 2 * 10 = 110 by 40. The ignored width policy means that a layout uses
// only the height.
QSize TextBoxButton::sizeHint() const
{
    return {fontMetrics().horizontalAdvance(text()) + 2 * boxPadding, boxHeight};
}

void TextBoxButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = roundedRectPath(QRectF(rect()), boxRadius);
    painter.fillPath(shape, AppColors::black22);
    // The highlight is translucent and goes over the base fill, not in place of it.
    if (underMouse() || isDown())
        painter.fillPath(shape, AppColors::white12);
    painter.setPen(m_textColor);
    painter.setFont(font());
    // Leaves the padding free on both sides; a longer text ends in an ellipsis.
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, width() - 2 * boxPadding);
    painter.drawText(rect(), Qt::AlignCenter, shown);
}

RequestCard::RequestCard(const MovieRequestModel& request, QWidget* parent)
    : QFrame(parent)
    , m_request(request)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(cardPadding, cardPadding, cardPadding, cardPadding);
    column->setSpacing(gap);

    auto* names = new QHBoxLayout;
    names->setSpacing(gap);
    // Equal stretch and ignored hints split the row in half: a card 320 wide has 320 - 24 = 296
    // inside, less the gap of 10, so 143 for each box.
    names->addWidget(textBox(request.name_en, this), 1);
    names->addWidget(textBox(request.name_fa, this), 1);
    column->addLayout(names);

    auto* yearRow = new QHBoxLayout;
    yearRow->setSpacing(gap);
    yearRow->addWidget(textBox(request.year, this), 1);
    m_remove = new TextBoxButton(QStringLiteral("حذف درخواست"), AppColors::red, this);
    m_remove->setObjectName(QStringLiteral("removeButton"));
    yearRow->addWidget(m_remove, 1);
    column->addLayout(yearRow);

    auto* statusRow = new QHBoxLayout;
    // No spacing, since the caption's own trailing space separates it from the status. The
    // stretches at both ends centre the pair as one.
    statusRow->setSpacing(0);
    statusRow->addStretch(1);
    auto* caption = new QLabel(QStringLiteral("وضعیت: "), this);
    caption->setFont(regular14Style());
    caption->setStyleSheet(QStringLiteral("color: white;"));
    statusRow->addWidget(caption);
    // A missing status is shown as an empty text, and its colour is still looked up, with the
    // empty string.
    const QString status = request.status.value_or(QString());
    m_status = new QLabel(status, this);
    m_status->setObjectName(QStringLiteral("statusLabel"));
    m_status->setTextFormat(Qt::PlainText);
    m_status->setFont(regular14Style());
    m_statusColor = getStatusColor(status);
    m_status->setStyleSheet(QStringLiteral("color: %1;").arg(colorCss(m_statusColor)));
    statusRow->addWidget(m_status);
    statusRow->addStretch(1);
    column->addLayout(statusRow);
}

void RequestCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(AppColors::grey, 1));
    painter.setBrush(Qt::NoBrush);
    // Moved in by half a pixel so that the pen, 1 wide, covers whole pixels: the left edge at 0.5
    // paints from 0 to 1. On the bare rectangle half the line would fall outside and be clipped.
    // Only the outline is drawn, so what lies behind the card shows through.
    painter.drawPath(roundedRectPath(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cardRadius));
}

} // namespace tavora::profile
