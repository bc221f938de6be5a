/*
 * Builds the message and retry button shown after a failed read, held at mid-height by equal
 * stretches above and below. Nothing here removes the notice, so replacing it is left to the page.
 */
#include "widgets/retry_notice.h"

#include "widgets/common.h"
#include "widgets/plain_label.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace tavora::style;
using namespace tavora::app;

namespace tavora::widgets {

using namespace Qt::StringLiterals;

QWidget* retryNotice(const QString& message, std::function<void()> onRetry, QWidget* parent)
{
    auto* notice = new QWidget(parent);
    auto* column = new QVBoxLayout(notice);
    column->addStretch(1);
    // The message is shown literally, even if it contains markup.
    QLabel* label = plainLabel(message, notice);
    label->setObjectName(u"errorMessage"_s);
    label->setFont(regular14Style());
    // The sheet sets only the colour, so the font set above still applies.
    label->setStyleSheet(u"color: white;"_s);
    label->setAlignment(Qt::AlignCenter);
    // Without wrapping, a long message would widen the whole notice.
    label->setWordWrap(true);
    column->addWidget(label);
    column->addSpacing(16);
    column->addWidget(button({.color = AppColors::yellow0A,
                              .onTap = std::move(onRetry),
                              .text = u"تلاش دوباره"_s,
                              .height = 45,
                              .width = 140,
                              .textColor = AppColors::black12},
                             notice),
                      0, Qt::AlignHCenter);
    column->addStretch(1);
    return notice;
}

QString readFailedText()
{
    return u"دریافت اطلاعات انجام نشد. دوباره تلاش کنید."_s;
}

} // namespace tavora::widgets
