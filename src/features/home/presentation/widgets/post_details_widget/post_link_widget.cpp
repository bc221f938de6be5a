/*
 * Provides the dialog for reporting a broken link and the right-to-left text box it holds. Showing
 * the dialog puts the focus in the box; submitting passes the trimmed text and the post's id to a
 * background send and closes at once, so the outcome of the send never comes back here. The text
 * box paints its hint itself, after the normal painting of the editor.
 */
#include "features/home/presentation/widgets/post_details_widget/post_link_widget.h"

#include "core/style/app_colors.h"
#include "features/home/repositories/title_writes.h"
#include "widgets/common.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QTextDocument>
#include <QTextOption>
#include <QVBoxLayout>

using namespace tavora::style;
using namespace tavora::widgets;

namespace tavora::home {

ReportInput::ReportInput(const QString& hint, QWidget* parent)
    : QPlainTextEdit(parent)
    , m_hint(hint)
{
    // The hint is painted by hand and is not set as the editor's placeholder, so the accessible
    // name is what carries it to assistive tools.
    setAccessibleName(hint);
    // Persian is written from the right: the caret and every line start there.
    QTextOption option = document()->defaultTextOption();
    // defaultTextOption() returns a copy, so these changes take effect only when the option is
    // written back to the document below.
    option.setTextDirection(Qt::RightToLeft);
    option.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    document()->setDefaultTextOption(option);
}

// The base class paints first, so the hint lands on top of the finished background. The hint is
// drawn only while the document is empty; a single typed space is enough to hide it.
void ReportInput::paintEvent(QPaintEvent* event)
{
    QPlainTextEdit::paintEvent(event);
    if (!document()->isEmpty() || m_hint.isEmpty())
        return;
    // The hint where the text will start (the toolkit's own placeholder is drawn left to
    // right whatever the widget's direction).
    QPainter painter(viewport());
    painter.setFont(font());
    painter.setPen(AppColors::white60);
    const qreal margin = document()->documentMargin();
    // Insets the hint by the document's own margin, where typed text begins: a margin of 4 turns a
    // viewport of 300 by 150 into a box of 292 by 142.
    const QRectF box = QRectF(viewport()->rect()).adjusted(margin, margin, -margin, -margin);
    QTextOption option(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignTop);
    option.setTextDirection(Qt::RightToLeft);
    option.setWrapMode(QTextOption::WordWrap);
    painter.drawText(box, m_hint, option);
}

ReportDialog::ReportDialog(qint64 postId, QWidget* anchor)
    : ModalDialog(anchor)
    , m_postId(postId)
{
    setAccessibleName(QStringLiteral("گزارش خرابی لینک"));
    // The dialog deletes itself on closing, so nobody has to free it, and a pointer kept from
    // showReportDialog() must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setSideShare(sideShare);
    setClosesOnVeilTap(false);
    setCardColor(AppColors::black22);
    QWidget* card = this->card();
    card->setObjectName(QStringLiteral("reportCard"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    auto* title = new QLabel(QStringLiteral("گزارش خرابی"), card);
    title->setFont(bold16Style());
    title->setStyleSheet(QStringLiteral("color: white;"));
    column->addWidget(title);

    m_input = new ReportInput(
        QStringLiteral("توجه: لطفا مشکلتونو دقیق و واضح برامون بنویسید تا سریعتر برات ردیفش کنیم..."), card);
    m_input->setFixedHeight(200);
    m_input->setFont(regular14Style());
    m_input->setStyleSheet(QStringLiteral("QPlainTextEdit { background: %1; color: %2; border: 1px solid %3;"
                                          " border-radius: 12px; padding: 12px; }")
                               .arg(AppColors::black26.name(), AppColors::white.name(), AppColors::grey70.name()));
    column->addWidget(m_input);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addWidget(button({.color = AppColors::yellow0A,
                               .onTap = [this] { submit(); },
                               .text = QStringLiteral("ثبت گزارش"),
                               .height = 45,
                               .width = 140,
                               .textColor = AppColors::black},
                              card));
    buttons->addWidget(button({.color = AppColors::grey,
                               .onTap = [this] { reject(); },
                               .text = QStringLiteral("برگشت"),
                               .height = 45,
                               .width = 140},
                              card));
    buttons->addStretch();
    column->addLayout(buttons);
}

void ReportDialog::submit()
{
    // Input of nothing but spaces or line breaks trims to an empty text, and the dialog then stays
    // open with nothing sent.
    const QString text = m_input->toPlainText().trimmed();
    if (text.isEmpty())
        return;
    sendReportInBackground(m_postId, text);
    accept();
}

ReportDialog* PostLinkWidget::showReportDialog(qint64 postId)
{
    // Created without an anchor and shown with show(), so this call returns while the dialog is
    // still open.
    auto* dialog = new ReportDialog(postId);
    dialog->show();
    dialog->input()->setFocus();
    return dialog;
}

} // namespace tavora::home
