/*
 * Stacks the avatar in layers: paintEvent draws the optional white disc, the picture is a child
 * widget above it, and the optional badge is a second child on top. Both children let mouse events
 * through, so a press reaches the button itself, where hitButton decides whether it counts. The
 * address is not stored here; the image view holds it and is asked for it.
 */
#include "features/profile/presentation/widgets/round_avatar.h"

#include "core/style/app_colors.h"
#include "widgets/photo_widget.h"

#include <QPainter>

using namespace tavora::style;
using namespace tavora::widgets;

namespace tavora::profile {

namespace {

constexpr int badgeSize = 34;
constexpr int badgeIcon = 18;
const QString editIcon = QStringLiteral("assets/images/svg/edit.svg");

// The dark round badge behind the edit icon, with a thin ring that parts it from the picture.
class EditBadge : public QWidget {
public:
    explicit EditBadge(QWidget* parent)
        : QWidget(parent)
    {
        setFixedSize(badgeSize, badgeSize);
        // Without this the badge and its icon would take the press, and the avatar under them
        // would not be clicked.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* icon = SvgWidget::svgAssets(editIcon, AppColors::yellow0A, badgeIcon, this);
        // Centres the icon by its real size: one 18 wide starts at (34 - 18) / 2 = 8.
        icon->move((badgeSize - icon->sizeHint().width()) / 2, (badgeSize - icon->sizeHint().height()) / 2);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(AppColors::black12, 2));
        painter.setBrush(AppColors::black26);
        // A pen 2 wide lies half outside the outline, so moving the outline in by 1 keeps the
        // whole ring within the widget.
        painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
};

} // namespace

RoundAvatar::RoundAvatar(const QString& address, Look look, QWidget* parent)
    : QAbstractButton(parent)
    , m_look(look)
{
    setAccessibleName(QStringLiteral("تصویر پروفایل"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(m_look.diameter, m_look.diameter);
    m_image = ImageWidget::imageNetwork(address, m_look.diameter, BoxFit::cover, m_look.diameter, m_look.diameter / 2.0,
                                        this);
    m_image->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_image->setGeometry(0, 0, m_look.diameter, m_look.diameter);
    if (m_look.editBadge) {
        m_badge = new EditBadge(this);
        // The lower left, whatever the reading direction.
        m_badge->move(0, m_look.diameter - badgeSize);
        m_badge->raise();
    }
}

QString RoundAvatar::address() const
{
    return m_image->address();
}

void RoundAvatar::setAddress(const QString& address)
{
    // Compares first, so setting the same address again does not restart the picture.
    if (address != m_image->address())
        m_image->reset(address);
}

QSize RoundAvatar::sizeHint() const
{
    return {m_look.diameter, m_look.diameter};
}

// Narrows the square widget to the visible shapes by comparing squared distances. With a diameter
// of 120, the point (5, 5) is 55 from the centre both ways, and 6050 exceeds 3600, so it misses.
// The badge reaches outside the circle at the lower left, so its whole square counts as well;
// m_badge is null when no badge was asked for.
bool RoundAvatar::hitButton(const QPoint& pos) const
{
    const QPointF centre = QRectF(rect()).center();
    const QPointF d = QPointF(pos) - centre;
    const qreal r = m_look.diameter / 2.0;
    return d.x() * d.x() + d.y() * d.y() <= r * r || (m_badge && m_badge->geometry().contains(pos));
}

void RoundAvatar::paintEvent(QPaintEvent*)
{
    if (!m_look.whiteDisc)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppColors::white);
    painter.drawEllipse(QRectF(rect()));
}

} // namespace tavora::profile
