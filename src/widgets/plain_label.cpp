/*
 * Makes labels and tooltips that show their text literally.
 */
#include "widgets/plain_label.h"

#include <QLabel>
#include <QTextDocument>

namespace tavora::widgets {

QLabel* plainLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

QString plainToolTip(const QString& text)
{
    // Converting an empty text would give an empty paragraph, which is no longer an empty string.
    if (text.isEmpty())
        return QString();
    return Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}

} // namespace tavora::widgets
