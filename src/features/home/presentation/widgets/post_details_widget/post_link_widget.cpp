#include "features/home/presentation/widgets/post_details_widget/post_link_widget.h"

#include "core/widgets/common.h"
#include "features/home/presentation/widgets/post_details/title_writes.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

QWidget* rootWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isWindow() && w->isVisible() && !qobject_cast<QDialog*>(w))
            return w;
    }
    return nullptr;
}

} // namespace

ReportDialog::ReportDialog(qint64 postId, QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint)
    , m_postId(postId)
{
    setAttribute(Qt::WA_DeleteOnClose);
    const QSize screen = getScreenSize();
    const int side = int(screen.width() * 0.2);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(side, 0, side, 0);
    outer->addStretch();
    auto* card = new QWidget(this);
    card->setObjectName(QStringLiteral("reportCard"));
    card->setStyleSheet(QStringLiteral("#reportCard { background: #1C1C22; border-radius: 12px; }"));
    card->setLayoutDirection(Qt::RightToLeft);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    auto* title = new QLabel(QStringLiteral("گزارش خرابی"), card);
    title->setFont(bold16Style());
    title->setStyleSheet(QStringLiteral("color: white;"));
    column->addWidget(title);

    m_input = new QPlainTextEdit(card);
    m_input->setFixedHeight(200);
    m_input->setFont(regular14Style());
    m_input->setPlaceholderText(QStringLiteral(
        "توجه: لطفا مشکلتونو دقیق و واضح برامون بنویسید تا سریعتر برات ردیفش کنیم..."));
    m_input->setStyleSheet(QStringLiteral(
        "QPlainTextEdit { background: #262626; color: white; border: 1px solid #707070;"
        " border-radius: 12px; padding: 12px; }"));
    column->addWidget(m_input);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addWidget(button({.color = AppColors::yellow0A, .onTap = [this] { submit(); },
                               .text = QStringLiteral("ثبت گزارش"), .height = 45, .width = 140,
                               .textColor = AppColors::black},
                              card));
    buttons->addWidget(button({.color = AppColors::grey, .onTap = [this] { reject(); },
                               .text = QStringLiteral("برگشت"), .height = 45, .width = 140},
                              card));
    buttons->addStretch();
    column->addLayout(buttons);
    outer->addWidget(card);
    outer->addStretch();
}

void ReportDialog::submit()
{
    const QString text = m_input->toPlainText().trimmed();
    if (text.isEmpty())
        return;
    sendReportInBackground(m_postId, text);
    accept();
}

void ReportDialog::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), AppColors::black80);
}

ReportDialog* PostLinkWidget::showReportDialog(qint64 postId)
{
    QWidget* root = rootWindow();
    auto* dialog = new ReportDialog(postId, root);
    if (root) {
        dialog->setWindowFlags(Qt::Widget); // an overlay inside the window, not a window of its own
        dialog->setGeometry(root->rect());
    }
    dialog->show();
    dialog->raise();
    dialog->input()->setFocus();
    return dialog;
}
