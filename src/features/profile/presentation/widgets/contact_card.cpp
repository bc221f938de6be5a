/*
 * Draws a button as a rounded card with a centred picture and label. The children are laid out
 * inside the button and let the mouse through, so the card itself receives hover and clicks. The
 * enter and leave handlers keep a hover flag, and paintEvent() combines it with the pressed state
 * to choose the overlay.
 */
#include "features/profile/presentation/widgets/contact_card.h"

#include "core/style/app_styles.h"
#include "widgets/paint_helpers.h"
#include "widgets/photo_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

using namespace tavora::style;
using namespace tavora::widgets;

namespace tavora::profile {

namespace {
constexpr int cardHeight = 65;
constexpr int cardRadius = 10;
constexpr int innerPadding = 16;
constexpr int imageTextGap = 12;
} // namespace

ContactCard::ContactCard(const QString& imagePath, int imageWidth, const QString& text, QWidget* parent)
    : QAbstractButton(parent)
    , m_imagePath(imagePath)
{
    setFixedHeight(cardHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    // The button's own text is not painted by paintEvent(); it gives assistive tools a name, while
    // m_label shows the words.
    setText(text);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(innerPadding, 0, innerPadding, 0);
    row->setSpacing(imageTextGap);
    // This stretch and the equal one at the end of the row keep the picture and label together in
    // the middle.
    row->addStretch(1);
    auto* image = ImageWidget::imageAssets(imagePath, imageWidth, std::nullopt, BoxFit::contain, this);
    image->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(image, 0, Qt::AlignVCenter);
    m_label = new QLabel(text, this);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setFont(regular14Style());
    m_label->setStyleSheet(QStringLiteral("color: white;"));
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_label, 0, Qt::AlignVCenter);
    row->addStretch(1);
}

QSize ContactCard::sizeHint() const
{
    // The width comes from the layout's content; the height stays at the fixed card height.
    return {QAbstractButton::sizeHint().width(), cardHeight};
}

void ContactCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = roundedRectPath(QRectF(rect()), cardRadius);
    painter.fillPath(shape, AppColors::black22);
    // The overlay is painted over the base colour, so the order of the two fills matters.
    if (m_hovered || isDown())
        painter.fillPath(shape, AppColors::white12);
}

void ContactCard::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    // The flag alone changes nothing on screen; update() schedules the repaint that reads it.
    update();
    QAbstractButton::enterEvent(event);
}

void ContactCard::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

} // namespace tavora::profile
