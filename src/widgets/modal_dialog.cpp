/*
 * Shows a card centred on a dark veil, which is a child widget filling the covered window, or a
 * frameless window when there is none to cover. A resize of the covered window reaches
 * eventFilter(), which resizes the dialog; resizeEvent() then calls place(), and place() gives the
 * card the rectangle from cardGeometry(). A layout request from the card and the width setters
 * also end in place(). A click closes the dialog only when both press and release fall on the
 * veil.
 */
#include "widgets/modal_dialog.h"

#include "core/style/app_colors.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

using namespace tavora::style;

namespace tavora::widgets {

namespace {

constexpr qreal maxHeightShare = 0.9;
constexpr int minSideMargin = 24;

// The card: a rounded panel in its colour (painted, so the content's own style stays plain).
class ModalCard : public QWidget {
public:
    explicit ModalCard(QWidget* parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_StyledBackground, false);
    }
    QColor color = AppColors::black26;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), ModalDialog::cardRadius, ModalDialog::cardRadius);
        painter.fillPath(path, color);
    }
};

// The window a dialog covers: the anchor's window, or else the application's main window
// (the largest visible top-level widget that is not itself a dialog).
QWidget* coveredWindow(QWidget* anchor)
{
    if (anchor)
        return anchor->window();
    QWidget* root = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || qobject_cast<QDialog*>(w) || w->windowType() == Qt::Popup ||
            w->windowType() == Qt::ToolTip)
            continue;
        // The larger area wins, and of two equal windows the first stays. With no candidate the
        // result is null and the dialog becomes a window of its own.
        if (!root || w->width() * w->height() > root->width() * root->height())
            root = w;
    }
    return root;
}

} // namespace

ModalDialog::ModalDialog(QWidget* anchor)
    : QDialog(coveredWindow(anchor))
    , m_card(new ModalCard(this))
    , m_window(parentWidget())
{
    setLayoutDirection(Qt::RightToLeft);
    setFocusPolicy(Qt::StrongFocus);
    m_card->setObjectName(QStringLiteral("modalCard"));
    m_card->installEventFilter(this); // the card's content changing its size re-centres it
    if (m_window) {
        // An overlay inside the window, not a window of its own.
        setWindowFlags(Qt::Widget);
        setGeometry(m_window->rect());
        m_window->installEventFilter(this);
    } else {
        setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    }
}

void ModalDialog::setCardColor(const QColor& color)
{
    static_cast<ModalCard*>(m_card)->color = color;
    m_card->update();
}

void ModalDialog::setCardWidth(int width)
{
    m_cardWidth = width;
    // A share above 0 wins over the fixed width in cardGeometry(), so it is cleared here.
    m_sideShare = 0;
    place();
}

void ModalDialog::setSideShare(qreal share)
{
    m_sideShare = share;
    place();
}

QRect ModalDialog::cardGeometry() const
{
    const int side = m_sideShare > 0 ? int(width() * m_sideShare) : 0;
    // In a dialog 1000 wide, a share of 0.25 leaves 1000 - 2 * 250 = 500; in one 500 wide, the
    // fixed 480 shrinks to 500 - 2 * 24 = 452. qMax keeps the width at 1 or more in a very narrow
    // dialog.
    const int w = m_sideShare > 0 ? width() - 2 * side : qMax(1, qMin(m_cardWidth, width() - 2 * minSideMargin));
    const int h = qMax(1, qMin(cardHeight(w), int(height() * maxHeightShare)));
    return {(width() - w) / 2, (height() - h) / 2, w, h};
}

int ModalDialog::cardHeight(int width) const
{
    // Wrapped text grows taller as it gets narrower, so a layout that depends on width is asked
    // for its height at exactly this width.
    return m_card->hasHeightForWidth() ? m_card->heightForWidth(width) : m_card->sizeHint().height();
}

void ModalDialog::place()
{
    m_card->setGeometry(cardGeometry());
}

void ModalDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), AppColors::black80);
}

void ModalDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    place();
}

void ModalDialog::showEvent(QShowEvent* event)
{
    if (m_window && !isWindow())
        setGeometry(m_window->rect());
    else if (isWindow() && size().isEmpty())
        resize(800, 600);
    QDialog::showEvent(event);
    raise();
    place();
    // Keys (Escape) reach the dialog; a field of the content may take the focus after this.
    if (!isAncestorOf(QApplication::focusWidget()))
        setFocus(Qt::PopupFocusReason);
}

void ModalDialog::mousePressEvent(QMouseEvent* event)
{
    // A press on the bare card comes up to the dialog too, so the position has to tell card from
    // veil.
    m_pressOnVeil = !m_card->geometry().contains(event->position().toPoint());
    // Accepted, so the press does not travel on to the window under the veil.
    event->accept();
}

void ModalDialog::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    const bool onVeil = !m_card->geometry().contains(event->position().toPoint());
    const bool close = m_pressOnVeil && onVeil && event->button() == Qt::LeftButton && m_closesOnVeilTap;
    m_pressOnVeil = false;
    if (close)
        reject();
}

bool ModalDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && !isWindow() && event->type() == QEvent::Resize)
        setGeometry(m_window->rect());
    else if (watched == m_card && event->type() == QEvent::LayoutRequest)
        place();
    return QDialog::eventFilter(watched, event);
}

} // namespace tavora::widgets
