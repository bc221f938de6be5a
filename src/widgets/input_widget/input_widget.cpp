/*
 * Wraps a frameless, transparent QLineEdit in a box that paints the background, the border and the
 * hint. The line edit holds the text; text(), setText() and isReadOnly() go straight to it. Each
 * text change repaints the box, so the hint comes and goes, and then calls onChange. There is no
 * layout: resizeEvent() places the field at fieldRect(), and paintEvent() takes the hint's place
 * from the field's geometry.
 */
#include "widgets/input_widget/input_widget.h"

#include "widgets/paint_helpers.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

using namespace tavora::style;

namespace tavora::widgets {

InputBox* InputWidget::input(InputParams params, QWidget* parent)
{
    return new InputBox(std::move(params), parent);
}

InputBox::InputBox(InputParams params, QWidget* parent)
    : QWidget(parent)
    , m_params(std::move(params))
{
    setFixedHeight(m_params.height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::IBeamCursor);

    m_field = new QLineEdit(this);
    // A screen reader names the field by its hint.
    m_field->setAccessibleName(m_params.hint);
    m_field->setFrame(false);
    m_field->setAttribute(Qt::WA_MacShowFocusRect, false);
    QFont typed = appFont(AppFamilies::regular, AppSizes::inputTextSize);
    typed.setLetterSpacing(QFont::AbsoluteSpacing, AppSizes::inputLetterSpacing);
    m_field->setFont(typed);
    QPalette palette = m_field->palette();
    // The field lies above the box, so an opaque base would cover the fill and the hint painted
    // beneath it.
    palette.setColor(QPalette::Base, AppColors::transparent);
    palette.setColor(QPalette::Window, AppColors::transparent);
    palette.setColor(QPalette::Text, AppStyles::textColor);
    palette.setColor(QPalette::Highlight, AppColors::grey70);
    palette.setColor(QPalette::HighlightedText, AppStyles::textColor);
    m_field->setPalette(palette);
    m_field->setAutoFillBackground(false);
    m_field->setReadOnly(m_params.isReadOnly);
    // The hint is painted by the box in its own style; the field only carries it for
    // accessibility.
    m_field->setAccessibleDescription(m_params.hint);
    // Giving focus to the box passes it to the field, so callers need not know about the inner
    // widget.
    setFocusProxy(m_field);

    // textChanged also fires for setText(), so onChange runs for changes made by code as well as
    // by typing. Setting the same text again does not fire it.
    connect(m_field, &QLineEdit::textChanged, this, [this](const QString& text) {
        update(); // the hint shows only while the field is empty
        if (m_params.onChange)
            m_params.onChange(text);
    });
}

QString InputBox::text() const
{
    return m_field->text();
}

void InputBox::setText(const QString& text)
{
    m_field->setText(text);
}

void InputBox::setReadOnly(bool readOnly)
{
    // Stored and applied together, so the parameters and the field do not disagree.
    m_params.isReadOnly = readOnly;
    m_field->setReadOnly(readOnly);
}

bool InputBox::isReadOnly() const
{
    return m_field->isReadOnly();
}

QSize InputBox::sizeHint() const
{
    return {200, m_params.height};
}

QRect InputBox::fieldRect() const
{
    const int pad = AppSizes::inputPadding;
    const QRect inner = rect().adjusted(pad, 0, -pad, 0);
    // Capped at the box's height. In a box shorter than the field's natural height the line fills
    // the box, and the three alignments below all give y = 0.
    const int lineHeight = std::min(inner.height(), m_field->sizeHint().height());
    const Qt::Alignment vertical = m_params.textAlignVertical.value_or(Qt::AlignVCenter);
    // Centred unless the parameters say otherwise. With a height of 50, a line of 20 and a padding
    // of 12, y is 15 when centred, 12 at the top and 18 at the bottom.
    int y = (height() - lineHeight) / 2;
    if (vertical & Qt::AlignTop)
        y = std::min(pad, height() - lineHeight);
    else if (vertical & Qt::AlignBottom)
        y = std::max(0, height() - pad - lineHeight);
    return QRect(inner.left(), y, inner.width(), lineHeight);
}

void InputBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_field->setGeometry(fieldRect());
}

void InputBox::mousePressEvent(QMouseEvent* event)
{
    // A press anywhere in the box puts the caret in the field.
    m_field->setFocus(Qt::MouseFocusReason);
    // Accepted so that the press does not travel on to the parent widget.
    event->accept();
}

void InputBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts a pen of width 1 on whole pixels and keeps it inside: in a box 200
    // wide the outline runs from 0.5 to 199.5, and its stroke covers 0 to 200.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath shape = roundedRectPath(box, AppSizes::inputRadius);
    painter.fillPath(shape, m_params.fillColor);
    if (m_params.isBorder) {
        painter.setPen(QPen(AppColors::grey70, 1));
        painter.drawPath(shape);
    }
    if (!m_field->text().isEmpty() || m_params.hint.isEmpty())
        return;
    // The hint at the reading edge of the field, where the caret stands.
    painter.setFont(appFont(AppFamilies::regular, AppSizes::inputHintSize));
    painter.setPen(AppColors::white60);
    const QRect hintBox = m_field->geometry().adjusted(2, 0, -2, 0);
    // The edge is already chosen for the reading direction. AlignAbsolute stops Qt from mirroring
    // it a second time, which would put a right-to-left hint at the left.
    const Qt::Alignment edge = layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
    painter.drawText(hintBox, edge | Qt::AlignVCenter | Qt::AlignAbsolute,
                     painter.fontMetrics().elidedText(m_params.hint, Qt::ElideRight, hintBox.width()));
}

} // namespace tavora::widgets
