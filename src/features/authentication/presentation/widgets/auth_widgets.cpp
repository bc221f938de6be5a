/*
 * Supplies the parts from which the sign-in and recovery pages are assembled, along with their
 * common last step. A page creates an AuthCard, fills its column with authInput() fields and other
 * rows, and passes the card to centredCardPage(), which places it in a scrolling layout. After a
 * successful request the page calls openHomeSignedIn(), which updates the shared PageProvider
 * before changing the route.
 */
#include "features/authentication/presentation/widgets/auth_widgets.h"

#include "config/router/router.h"
#include "core/provider/page_provider.h"
#include "core/style/app_colors.h"
#include "widgets/input_widget/input_widget.h"
#include "widgets/paint_helpers.h"
#include "widgets/scroll_bars.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace tavora::app;
using namespace tavora::routing;
using namespace tavora::style;
using namespace tavora::widgets;

namespace tavora::auth {

AuthCard::AuthCard(int marginDown, QWidget* parent)
    : QWidget(parent)
{
    setFixedWidth(AuthSizes::cardWidth);
    // The height follows the column's size hint, so the card shrinks and grows as a page hides and
    // shows its rows.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_column = new QVBoxLayout(this);
    // The side margins leave 450 - 2 * 30 = 390 for the rows, which is AuthSizes::innerWidth.
    m_column->setContentsMargins(AuthSizes::cardMarginAcross, marginDown, AuthSizes::cardMarginAcross, marginDown);
    m_column->setSpacing(0);
}

void AuthCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Nothing is painted outside the rounded path, so the background behind the card shows at its
    // corners.
    painter.fillPath(roundedRectPath(rect(), AuthSizes::cardRadius), AppColors::black27);
}

QWidget* centredCardPage(AuthCard* card, QWidget* header)
{
    // Returned without a parent: the caller has to place it in its own widget tree. The card and
    // the header become its descendants through the layouts.
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (header)
        column->addWidget(header);

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the area grow to the viewport's size, which gives the stretches below room to centre
    // the card. When the card is taller than the viewport, the area keeps its minimum height and
    // scrolls.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    styleScrollBars(scroll);
    // See-through by palette, not by a style sheet (which would restyle the inputs inside).
    scroll->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    auto* area = new QWidget;
    area->setAutoFillBackground(false);
    auto* centre = new QVBoxLayout(area);
    centre->setContentsMargins(AuthSizes::pageMargin, AuthSizes::pageMargin, AuthSizes::pageMargin,
                               AuthSizes::pageMargin);
    centre->addStretch(1);
    centre->addWidget(card, 0, Qt::AlignHCenter);
    centre->addStretch(1);
    // Done once the area has its layout, as QScrollArea requires; the scroll area then owns it.
    scroll->setWidget(area);
    column->addWidget(scroll, 1);
    return page;
}

TextLink::TextLink(const QString& text, const QFont& font, const QColor& color, std::function<void()> onTap,
                   QWidget* parent)
    : QLabel(text, parent)
    , m_onTap(std::move(onTap))
{
    setTextFormat(Qt::PlainText);
    setFont(font);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, color);
    setPalette(pal);
    setCursor(Qt::PointingHandCursor);
    // Reachable with Tab, which keyPressEvent() depends on; a click does not take the focus.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void TextLink::tap()
{
    if (m_onTap)
        m_onTap();
}

void TextLink::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing the button outside the text cancels the click, as with an ordinary push button.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        tap();
    QLabel::mouseReleaseEvent(event);
}

void TextLink::keyPressEvent(QKeyEvent* event)
{
    // Return is the main key and Enter the one on the keypad. Keys handled here stop here, and the
    // rest go on to QLabel.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        tap();
        return;
    }
    QLabel::keyPressEvent(event);
}

void openHomeSignedIn(PageProvider& pages)
{
    // Set before the notification, so observers already read home as the current page.
    pages.currentPage = PageNameEnum::home;
    pages.notifyListeners();
    nextRoute(QStringLiteral("/home"), {}, true);
}

InputBox* authInput(const QString& hint, bool password, std::function<void()> onEnter)
{
    InputBox* input = InputWidget::input(
        {.hint = hint, .fillColor = AppColors::grey53, .height = AuthSizes::fieldHeight});
    if (password)
        input->field()->setEchoMode(QLineEdit::Password);
    // With the input as context, the connection ends when the input is destroyed, so a callback
    // that captured its page is not called through it afterwards.
    QObject::connect(input->field(), &QLineEdit::returnPressed, input, std::move(onEnter));
    return input;
}

} // namespace tavora::auth
