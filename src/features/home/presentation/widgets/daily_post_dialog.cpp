/*
 * Builds a modal card with a heading, a wrapped body text and one button, all in a single content
 * widget inside a scroll area. The height the card asks for is measured on that content widget's
 * layout. The free function at the end creates the dialog, connects the follow-up action to its
 * acceptance and opens it without waiting.
 */
#include "features/home/presentation/widgets/daily_post_dialog.h"

#include "widgets/common.h"
#include "widgets/scroll_bars.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace tavora::style;
using namespace tavora::widgets;

namespace tavora::home {

using namespace Qt::StringLiterals;

namespace {
const QColor lilac = AppColors::argb(0xFFDDDCFE);
constexpr int cardPadding = 24;
constexpr int headingHeight = 48;
constexpr int gap = 20;
// Persian reads from the right whatever the text's first letters are.
constexpr Qt::Alignment startAligned = Qt::AlignRight | Qt::AlignAbsolute;
} // namespace

DailyPostDialog::DailyPostDialog(const QString& heading, const QString& body, QWidget* anchor)
    : ModalDialog(anchor)
    , m_heading(heading)
    , m_body(body)
{
    // Two fifths of the screen's width, but at least 240: a width of 1920 gives 768, while 500
    // would give 200 and is raised to 240.
    const int columnWidth = qMax(240, getScreenSize().width() * 40 / 100);
    setCardColor(AppColors::black26);

    auto* outer = new QVBoxLayout(card());
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(card());
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    styleScrollBars(scroll);
    scroll->viewport()->setAutoFillBackground(false);
    m_content = new QWidget;
    m_content->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(cardPadding, cardPadding, cardPadding, 0);
    column->setSpacing(0);

    m_headingLabel = new QLabel(heading, m_content);
    m_headingLabel->setObjectName(u"heading"_s);
    m_headingLabel->setTextFormat(Qt::PlainText);
    m_headingLabel->setFont(regular16Style());
    m_headingLabel->setFixedSize(columnWidth, headingHeight);
    m_headingLabel->setContentsMargins(16, 0, 16, 0);
    m_headingLabel->setAlignment(startAligned | Qt::AlignVCenter);
    m_headingLabel->setStyleSheet(u"background: %1; color: white; border-radius: 10px;"_s.arg(AppColors::red3A.name()));
    column->addWidget(m_headingLabel, 0, Qt::AlignHCenter);
    column->addSpacing(gap);

    auto* text = new QLabel(body, m_content);
    text->setObjectName(u"body"_s);
    text->setFont(regular14Style());
    text->setWordWrap(true);
    text->setFixedWidth(columnWidth);
    // QLabel otherwise guesses the format, and a body that looks like markup would be rendered
    // instead of shown as written.
    text->setTextFormat(Qt::PlainText);
    text->setAlignment(startAligned | Qt::AlignTop);
    text->setStyleSheet(u"color: white;"_s);
    column->addWidget(text, 0, Qt::AlignHCenter);
    column->addSpacing(gap);

    // Accepting, rather than just closing, is what emits the signal that showDailyPostDialog waits
    // for.
    auto* ok = button({.color = lilac,
                       .onTap = [this] { accept(); },
                       .text = u"باشه"_s,
                       .height = 45,
                       .width = 200,
                       .textColor = AppColors::black},
                      m_content);
    column->addWidget(ok, 0, Qt::AlignHCenter);
    column->addSpacing(gap);
    // The content widget was created without a parent; the scroll area takes ownership here, once
    // the layout is in place.
    scroll->setWidget(m_content);
    scroll->setStyleSheet(u"QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"_s);
    outer->addWidget(scroll);
    // The side margins are added back so the fixed-width labels fit: 768 becomes 816.
    setCardWidth(columnWidth + 2 * cardPadding);
}

int DailyPostDialog::cardHeight(int width) const
{
    // There is nothing to measure until the constructor has created the content widget.
    if (!m_content)
        return ModalDialog::cardHeight(width);
    QLayout* layout = m_content->layout();
    // The wrapped body makes the layout's height depend on its width, so it is asked for the
    // height at this width; the plain size hint serves a layout without that dependence.
    const int h = layout->hasHeightForWidth() ? layout->totalHeightForWidth(width) : layout->totalSizeHint().height();
    return h;
}

DailyPostDialog* showDailyPostDialog(QWidget* anchor, const QString& heading, const QString& body,
                                     std::function<void()> afterOk)
{
    auto* dialog = new DailyPostDialog(heading, body, anchor);
    // The dialog deletes itself once closed, so a caller must not use the returned pointer after
    // that.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The default `afterOk` is empty, and calling an empty std::function throws, hence the test.
    QObject::connect(dialog, &QDialog::accepted, dialog, [afterOk] {
        if (afterOk)
            afterOk();
    });
    dialog->open();
    return dialog;
}

} // namespace tavora::home
