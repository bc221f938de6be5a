/*
 * Shows a symbol, a heading and a hint in place of an empty download list. The constructor builds
 * the column once, and showFor() then swaps the two texts to suit the open tab and whether any
 * record exists. Both labels have a fixed width, so their heights are worked out again after each
 * change of text.
 */
#include "features/profile/presentation/widgets/download_empty_state.h"

#include "core/style/app_colors.h"
#include "core/style/app_styles.h"
#include "widgets/photo_widget.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace tavora::style;
using namespace tavora::widgets;

namespace tavora::profile {

namespace {

constexpr int symbolWidth = 56;
constexpr int textWidth = 420;

// Makes a wrapped, centred label of fixed width. The colour goes in through the palette's
// WindowText role, which QLabel uses for plain text.
QLabel* centredLabel(const QFont& font, const QColor& color, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setFixedWidth(textWidth);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

} // namespace

DownloadEmptyState::DownloadEmptyState(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("downloadsEmpty"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 48, 0, 48);
    column->setSpacing(0);
    // One part of the spare height goes above and two below, so with 300 to spare the content
    // starts 100 lower and sits above the middle.
    column->addStretch(1);
    column->addWidget(
        SvgWidget::svgAssets(QStringLiteral("assets/images/svg/import.svg"), AppColors::grey70, symbolWidth, this), 0,
        Qt::AlignHCenter);
    column->addSpacing(20);
    m_heading = centredLabel(bold16Style(), AppColors::white, this);
    m_heading->setObjectName(QStringLiteral("emptyHeading"));
    column->addWidget(m_heading, 0, Qt::AlignHCenter);
    column->addSpacing(10);
    m_hint = centredLabel(regular14Style(), AppColors::white60, this);
    m_hint->setObjectName(QStringLiteral("emptyHint"));
    column->addWidget(m_hint, 0, Qt::AlignHCenter);
    column->addStretch(2);
    // Sets the first texts and heights; both labels must exist by now, since showFor() uses them
    // unchecked.
    showFor(0, false);
}

void DownloadEmptyState::showFor(int tab, bool anyRecord)
{
    // Having no record at all outranks the tab, so the same words appear on whichever tab is open.
    // With records, tab 1 has its own text and other values take the last branch.
    if (!anyRecord) {
        m_heading->setText(QStringLiteral("هنوز دانلودی ندارید"));
        m_hint->setText(QStringLiteral(
            "در صفحه هر فیلم یا سریال «دانلود و تماشا» را بزنید و کنار کیفیت دلخواه "
            "«دانلود» را انتخاب کنید؛ فایل اینجا فهرست می‌شود."));
    } else if (tab == 1) {
        m_heading->setText(QStringLiteral("دانلودی در جریان نیست"));
        m_hint->setText(QStringLiteral("برای شروع، در زبانه «همه» دکمه «دانلود» یک فایل را بزنید."));
    } else {
        m_heading->setText(QStringLiteral("هنوز دانلودی کامل نشده"));
        m_hint->setText(QStringLiteral(
            "فایل‌ها پس از پایان دانلود اینجا نشان داده می‌شوند."));
    }
    m_hint->setVisible(!m_hint->text().isEmpty());
    // Fixed-width wrapped texts: their height is that of their own width.
    for (QLabel* label : {m_heading, m_hint})
        label->setFixedHeight(label->heightForWidth(textWidth));
}

QString DownloadEmptyState::heading() const
{
    return m_heading->text();
}

QString DownloadEmptyState::hint() const
{
    return m_hint->text();
}

} // namespace tavora::profile
