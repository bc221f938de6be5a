#include "features/home/presentation/widgets/daily_post_dialog.h"

#include "core/widgets/common.h"
#include "core/widgets/scroll_bars.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
const QColor lilac = AppColors::argb(0xFFDDDCFE);
}

DailyPostDialog::DailyPostDialog(const QString& heading, const QString& body, QWidget* parent)
    : QDialog(parent)
    , m_heading(heading)
    , m_body(body)
{
    setLayoutDirection(Qt::RightToLeft);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setStyleSheet(u"DailyPostDialog { background: %1; border-radius: 12px; }"_s.arg(AppColors::black26.name()));
    const int columnWidth = qMax(240, getScreenSize().width() * 40 / 100);

    auto* outer = new QVBoxLayout(this);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    styleScrollBars(scroll);
    scroll->setStyleSheet(u"background: transparent;"_s);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setAlignment(Qt::AlignHCenter);

    auto* head = new QLabel(heading, content);
    head->setFont(regular16Style());
    head->setFixedSize(columnWidth, 48);
    head->setContentsMargins(16, 0, 16, 0);
    head->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    head->setStyleSheet(u"background: %1; color: white; border-radius: 10px;"_s.arg(AppColors::red3A.name()));
    column->addWidget(head, 0, Qt::AlignHCenter);
    column->addSpacing(20);

    auto* text = new QLabel(body, content);
    text->setObjectName(u"body"_s);
    text->setFont(regular14Style());
    text->setWordWrap(true);
    text->setFixedWidth(columnWidth);
    text->setTextFormat(Qt::PlainText);
    text->setStyleSheet(u"color: white;"_s);
    column->addWidget(text, 0, Qt::AlignHCenter);
    column->addSpacing(20);

    auto* ok = button({.color = lilac, .onTap = [this] { accept(); }, .text = u"باشه"_s, .height = 45,
                       .width = 200, .textColor = AppColors::black},
                      content);
    column->addWidget(ok, 0, Qt::AlignHCenter);
    column->addSpacing(20);
    scroll->setWidget(content);
    outer->addWidget(scroll);
    resize(columnWidth + 48, qMin(getScreenSize().height() * 8 / 10, content->sizeHint().height() + 24));
}

DailyPostDialog* showDailyPostDialog(QWidget* parent, const QString& heading, const QString& body,
                                     std::function<void()> afterOk)
{
    auto* dialog = new DailyPostDialog(heading, body, parent ? parent->window() : nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QDialog::accepted, dialog, [afterOk] {
        if (afterOk)
            afterOk();
    });
    dialog->open();
    return dialog;
}
