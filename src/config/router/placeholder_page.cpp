#include "config/router/placeholder_page.h"

#include <QLabel>
#include <QVBoxLayout>

PlaceholderPage::PlaceholderPage(const QString& path, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("placeholder:") + path);
    setLayoutDirection(Qt::RightToLeft);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("این صفحه هنوز ساخته نشده است") + QLatin1Char('\n')
                                 + QChar(0x2068) + path + QChar(0x2069),
                             this);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: #FFC60A; font-size: 18px;"));
    layout->addWidget(label);
}
