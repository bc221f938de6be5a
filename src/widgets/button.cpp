/*
 * A button of fixed size that paints itself and cross-fades between its content and a busy
 * indicator. `m_params` holds what is shown; the text and colour setters write to it and repaint.
 * setLoading() flips `isLoading` at once, which keeps `onTap` from running, while `m_fade` moves
 * `m_loadingProgress` after it: the indicator gets that value as its opacity and the content gets
 * the rest. layoutContent() places text and icon for painting and for textRect() and iconRect()
 * alike.
 */
#include "widgets/button.h"

#include "core/style/app_styles.h"
#include "widgets/accessible_names.h"
#include "widgets/loading_indicator.h"
#include "widgets/paint_helpers.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QPainter>

using namespace tavora::style;

namespace tavora::widgets {

AppButton::AppButton(ButtonParams params, QWidget* parent)
    : QAbstractButton(parent)
    , m_params(std::move(params))
{
    setFixedSize(m_params.width, m_params.height);
    setCursor(Qt::PointingHandCursor);
    // Reached by Tab only, so a click leaves no focus highlight behind.
    setFocusPolicy(Qt::TabFocus);
    setFont(bold14Style());
    setText(m_params.text); // for accessibility; drawn by paintEvent
    // A button with an icon alone is named after what its icon does.
    if (m_params.text.isEmpty() && m_params.iconPath)
        nameAfterIcon(this, *m_params.iconPath);

    m_indicator = new LoadingIndicator(AppColors::black, AppSizes::loadingRadius, this);
    m_indicator->setGeometry(rect());
    m_loadingProgress = m_params.isLoading ? 1 : 0;
    m_indicator->setOpacity(m_loadingProgress);
    m_indicator->setVisible(m_params.isLoading);

    m_fade.setDuration(AppSizes::buttonFadeMs);
    connect(&m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_loadingProgress = value.toReal();
        m_indicator->setOpacity(m_loadingProgress);
        update();
    });
    // Also runs at the end of a fade-in, when the indicator has to stay.
    connect(&m_fade, &QVariantAnimation::finished, this, [this] {
        if (!m_params.isLoading)
            m_indicator->hide();
    });
    // The keyboard and click() don't go through hitButton(), so loading is checked here too.
    // `onTap` is read at each click, so setOnTap() needs no new connection.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (!m_params.isLoading && m_params.onTap)
            m_params.onTap();
    });
}

AppButton* button(ButtonParams params, QWidget* parent)
{
    return new AppButton(std::move(params), parent);
}

void AppButton::setLoading(bool loading)
{
    if (m_params.isLoading == loading)
        return;
    m_params.isLoading = loading;
    if (loading) {
        // Lets go of a button that is held down as loading starts.
        setDown(false);
        m_indicator->show();
    }
    m_fade.stop();
    // A fade reversed midway goes on from the opacity on show: stopped at 0.3, it runs from 0.3.
    m_fade.setStartValue(m_loadingProgress);
    m_fade.setEndValue(loading ? 1.0 : 0.0);
    m_fade.start();
    setCursor(loading ? Qt::ArrowCursor : Qt::PointingHandCursor);
    update();
}

void AppButton::setButtonText(const QString& text)
{
    m_params.text = text;
    setText(text);
    update();
}

void AppButton::setColor(const QColor& color)
{
    m_params.color = color;
    update();
}

void AppButton::setTextColor(const QColor& color)
{
    m_params.textColor = color;
    update();
}

void AppButton::setOnTap(std::function<void()> onTap)
{
    m_params.onTap = std::move(onTap);
}

QSize AppButton::sizeHint() const
{
    return {m_params.width, m_params.height};
}

bool AppButton::hitButton(const QPoint& pos) const
{
    return !m_params.isLoading && QAbstractButton::hitButton(pos);
}

void AppButton::enterEvent(QEnterEvent* event)
{
    // Tracked during loading too, so the highlight is back at once if the pointer is still there
    // when loading ends.
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void AppButton::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void AppButton::resizeEvent(QResizeEvent* event)
{
    QAbstractButton::resizeEvent(event);
    m_indicator->setGeometry(rect());
}

void AppButton::focusInEvent(QFocusEvent* event)
{
    m_keyboardFocus = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    update();
    QAbstractButton::focusInEvent(event);
}

void AppButton::focusOutEvent(QFocusEvent* event)
{
    m_keyboardFocus = false;
    update();
    QAbstractButton::focusOutEvent(event);
}

QSize AppButton::iconSize() const
{
    if (!m_params.iconPath)
        return {};
    const QSizeF natural = svgNaturalSize(*m_params.iconPath);
    // An empty size stands for no icon, and returning here keeps a zero width out of the division
    // below.
    if (natural.isEmpty())
        return {};
    if (!m_params.icWidth)
        return natural.toSize();
    const int w = *m_params.icWidth;
    // Keeps the proportions: a picture of 30 by 20 at width 15 becomes 15 by 10.
    return {w, qRound(natural.height() * w / natural.width())};
}

AppButton::ContentLayout AppButton::layoutContent() const
{
    ContentLayout layout;
    const QSize icon = iconSize();
    const bool hasText = !m_params.text.isEmpty();
    const bool hasIcon = !icon.isEmpty();
    const int gap = hasText && hasIcon ? AppSizes::buttonIconGap : 0;
    const QFontMetrics metrics(font());
    // The icon keeps its size and the text gets what is left.
    const int available = width() - (hasIcon ? icon.width() + gap : 0);
    const int textWidth = hasText ? std::min(metrics.horizontalAdvance(m_params.text), std::max(0, available)) : 0;
    const int total = textWidth + gap + (hasIcon ? icon.width() : 0);
    // The row starts at the reading edge: text first, then the icon.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // In a button 200 wide, with text 80, gap 8 and icon 20, `total` is 108 and `x` is 46. Left to
    // right, the text starts at 46 and the icon at 134; right to left, the icon starts at 46 and
    // the text at 74.
    int x = (width() - total) / 2;
    if (hasText) {
        const int textX = rtl ? x + total - textWidth : x;
        layout.text = QRect(textX, 0, textWidth, height());
    }
    if (hasIcon) {
        const int iconX = rtl ? x : x + textWidth + gap;
        layout.icon = QRect(QPoint(iconX, (height() - icon.height()) / 2), icon);
    }
    return layout;
}

QRect AppButton::textRect() const
{
    return layoutContent().text;
}

QRect AppButton::iconRect() const
{
    return layoutContent().icon;
}

void AppButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal bw = m_params.borderWidth;
    // A pen draws half its width on each side of the path, so the inset keeps the whole border
    // inside the button: a border 2 wide needs an inset of 1.
    const QRectF box = QRectF(rect()).adjusted(bw / 2, bw / 2, -bw / 2, -bw / 2);
    const QPainterPath shape = roundedRectPath(box, AppSizes::buttonRadius);
    painter.fillPath(shape, m_params.color);
    if (!m_params.isLoading && (m_hovered || isDown() || m_keyboardFocus))
        painter.fillPath(shape, AppColors::white12);
    if (bw > 0) {
        painter.setPen(QPen(m_params.borderColor.value_or(AppColors::transparent), bw));
        painter.drawPath(shape);
    }

    const qreal contentOpacity = 1.0 - m_loadingProgress;
    if (contentOpacity <= 0)
        return;
    // Applies to text and icon only; background and border are already painted at full strength.
    painter.setOpacity(contentOpacity);
    const ContentLayout layout = layoutContent();
    if (!layout.text.isEmpty()) {
        painter.setPen(m_params.textColor);
        const QFontMetrics metrics(font());
        // The spare pixel keeps rounding from eliding a text that just fits.
        const QString shown = metrics.elidedText(m_params.text, Qt::ElideRight, layout.text.width() + 1);
        painter.drawText(layout.text, Qt::AlignCenter, shown);
    }
    if (!layout.icon.isEmpty()) {
        const QPixmap icon = svgPixmap(*m_params.iconPath, layout.icon.size(), m_params.iconColor, devicePixelRatioF());
        painter.drawPixmap(layout.icon.topLeft(), icon);
    }
}

} // namespace tavora::widgets
