/*
 * Runs the carousel from one small set of values: the current index, the target, the direction and
 * progress of a slide, and the drag offset. Both painting and button placement work from these,
 * which keeps the button widgets on top of the slide they belong to. The timer and the chevrons go
 * through step(), which starts the animation; its ticks move the slides and its end makes the
 * target current. A drag shifts the slides directly instead, and its release changes the index at
 * once, without the animation. Code that changes any of these values must place the buttons again
 * and ask for a repaint.
 */
#include "features/home/presentation/widgets/slider_widget.h"

#include "config/router/router.h"
#include "features/home/data/rules/section_routes.h"
#include "features/home/presentation/widgets/open_route.h"
#include "features/home/presentation/widgets/slider_paint.h"
#include "widgets/common.h"
#include "widgets/movie_style_widget_pictures.h"

#include <QMouseEvent>
#include <QPainter>

using namespace tavora::routing;
using namespace tavora::style;
using namespace tavora::widgets;

namespace tavora::home {

using namespace Qt::StringLiterals;
namespace S = SliderSizes;

SliderWidget::SliderWidget(QList<Post> posts, QWidget* parent)
    : QWidget(parent)
    , m_posts(std::move(posts))
    , m_pictures(new CardPictures(this))
{
    setLayoutDirection(Qt::RightToLeft);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setCursor(Qt::OpenHandCursor);

    QEasingCurve fastOutSlowIn(QEasingCurve::BezierSpline);
    // The curve has to end at (1, 1), so that the slide arrives exactly at its full shift.
    fastOutSlowIn.addCubicBezierSegment(QPointF(0.4, 0.0), QPointF(0.2, 1.0), QPointF(1.0, 1.0));
    m_slide.setDuration(S::slideMs);
    m_slide.setEasingCurve(fastOutSlowIn);
    m_slide.setStartValue(0.0);
    m_slide.setEndValue(1.0);
    connect(&m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_progress = v.toReal();
        placeButtons();
        update();
    });
    // The direction is cleared before setIndex, because setIndex places the buttons and would
    // otherwise still treat the slides as moving.
    connect(&m_slide, &QVariantAnimation::finished, this, [this] {
        m_direction = 0;
        m_progress = 0;
        setIndex(m_target);
    });

    m_timer.setInterval(S::advanceMs);
    connect(&m_timer, &QTimer::timeout, this, &SliderWidget::tick);

    m_current = makeButtons();
    m_incoming = makeButtons();
    placeButtons();
}

SliderWidget::SlideButtons SliderWidget::makeButtons()
{
    SlideButtons buttons;
    AppButton* more = button({.color = AppColors::white,
                              .text = u"اطلاعات بیشتر"_s,
                              .height = S::buttonHeight,
                              .width = S::buttonWidth,
                              .textColor = AppColors::black22},
                             this);
    // The tap looks up the slide when it happens. A pair is handed from post to post as slides
    // move, so an index captured here would soon be out of date. The handler is set after creation
    // because it needs the button's own pointer.
    more->setOnTap([this, more] {
        const int index = slideOfButton(more);
        if (index < 0)
            return;
        // A section holding only these posts is enough to ask the shared rules for the item's
        // route.
        if (auto route = itemRoute(SectionViewKind::slider, IndexModel{.posts = m_posts}, index))
            openRoute(*route);
    });
    AppButton* preview = button(
        {.color = AppColors::grey70, .text = u"پیش نمایش"_s, .height = S::buttonHeight, .width = S::buttonWidth}, this);
    preview->setOnTap([this, preview] {
        const int index = slideOfButton(preview);
        if (index < 0)
            return;
        const Post& post = m_posts.at(index);
        openRoute({u"/post-player"_s, previewPlayerArguments(post, post.movie_demo.value_or(QString()))});
    });
    buttons.more = more;
    buttons.preview = preview;
    return buttons;
}

int SliderWidget::slideOfButton(const AppButton* button) const
{
    // A pair without a slide has index -1, so its buttons give -1 like a button that is not the
    // carousel's.
    for (const SlideButtons* set : {&m_current, &m_incoming}) {
        if ((button == set->more || button == set->preview) && set->index >= 0 && set->index < m_posts.size())
            return set->index;
    }
    return -1;
}

int SliderWidget::wrap(int index) const
{
    const int n = int(m_posts.size());
    // The % of a negative number is negative or zero in C++, hence the added n: with 5 posts, -1
    // gives (-1 + 5) % 5 = 4, and 5 gives 0. No posts gives 0, which avoids a division by zero.
    return n == 0 ? 0 : ((index % n) + n) % n;
}

QStringList SliderWidget::genreChips(const Post& post)
{
    QStringList chips;
    if (!post.genres_name)
        return chips;
    // Empty pieces are kept: "a,,b" gives three entries.
    for (const QString& part : post.genres_name->split(u','))
        chips << part.trimmed();
    return chips;
}

QString SliderWidget::imdbBadge(const Post& post)
{
    return post.imdb_rate ? *post.imdb_rate + u"  IMDB"_s : QString();
}

void SliderWidget::step(int direction)
{
    // Calls during a running slide are dropped, not queued.
    if (m_posts.size() < 2 || m_slide.state() == QAbstractAnimation::Running)
        return;
    // Direction and target are set before start(), since starting can report a value at once and
    // the handler then reads both. The later placeButtons() covers a start that reports none.
    m_direction = direction;
    m_target = wrap(m_index + direction);
    m_slide.start();
    placeButtons();
}

void SliderWidget::tick()
{
    // Paused while the viewer drags and while another page is on top of this one.
    if (m_pressed || !isVisible() || currentRoute() != m_route)
        return;
    step(+1);
}

void SliderWidget::setIndex(int index)
{
    m_index = wrap(index);
    placeButtons();
    update();
    Q_EMIT indexChanged(m_index);
}

void SliderWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The page is remembered at the first show and kept after that, so tick() can tell when
    // another one is current.
    if (m_route.isEmpty())
        m_route = currentRoute();
    if (!m_timer.isActive() && !m_posts.isEmpty())
        m_timer.start();
}

void SliderWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Fixing the height causes another resize event; by then the height matches and the chain
    // ends.
    if (height() != width() / 2)
        setFixedHeight(width() / 2);
    placeButtons();
}

void SliderWidget::placeButtonsOf(SlideButtons& buttons, int index, int dx)
{
    buttons.index = index;
    // The range check comes first, so at() is not reached with an index of -1.
    const bool any = index >= 0 && index < m_posts.size();
    buttons.more->setVisible(any);
    buttons.preview->setVisible(any && !m_posts.at(index).movie_demo.value_or(QString()).isEmpty());
    // The buttons stand at the start (right) of their slide, 45 units above the bottom, and
    // move with it.
    const int top = height() - S::bottomSpace - S::buttonHeight;
    // At 800 by 400 and no shift, `right` is 760: the first button starts at 640, the preview
    // button at 625 - 120 = 505, both at a top of 310. The preview's place stays empty when it is
    // hidden.
    int right = width() - S::startMargin + dx;
    buttons.more->move(right - S::buttonWidth, top);
    right -= S::buttonWidth + S::stackGap;
    buttons.preview->move(right - S::buttonWidth, top);
}

int SliderWidget::slideShift() const
{
    // A quarter of the way through a slide to the next post, a carousel 800 wide gives 200; going
    // back gives -200.
    if (m_direction != 0)
        return qRound(m_progress * width()) * m_direction;
    return m_dragging ? m_dragDx : 0;
}

void SliderWidget::placeButtons()
{
    // The slide in view and, while slides move, the one coming in: each shows its own buttons
    // wherever its picture and texts are, so a slide never stands without its actions.
    if (!m_current.more || !m_incoming.more)
        return; // still being built
    const int w = width();
    if (m_posts.isEmpty()) {
        placeButtonsOf(m_current, -1, 0);
        placeButtonsOf(m_incoming, -1, 0);
        return;
    }
    if (m_direction != 0) {
        const int shift = slideShift();
        placeButtonsOf(m_current, m_index, shift);
        // The incoming slide stands one width behind on the side it comes from: at a shift of 200
        // it is at -600, and at the full 800 it reaches 0.
        placeButtonsOf(m_incoming, m_target, shift - m_direction * w);
    } else if (m_dragging && m_dragDx != 0) {
        placeButtonsOf(m_current, m_index, m_dragDx);
        // A drag of 100 to the right uncovers the next slide at 100 - 800 = -700; a drag to the
        // left brings the previous one in from the right.
        if (m_dragDx > 0)
            placeButtonsOf(m_incoming, wrap(m_index + 1), m_dragDx - w);
        else
            placeButtonsOf(m_incoming, wrap(m_index - 1), m_dragDx + w);
    } else {
        placeButtonsOf(m_current, m_index, 0);
        placeButtonsOf(m_incoming, -1, 0);
    }
}

QRect SliderWidget::chevronRect(bool left) const
{
    const int y = height() - S::chevronMargin - S::chevronButton;
    // Both chevrons stand side by side at the bottom left, at x = 15 and x = 2 * 15 + 50 = 80.
    const int x = left ? S::chevronMargin : S::chevronMargin * 2 + S::chevronButton;
    return {x, y, S::chevronButton, S::chevronButton};
}

void SliderWidget::paintSlide(QPainter& painter, int index, int dx)
{
    if (index < 0 || index >= m_posts.size())
        return;
    painter.save();
    // Shifting the painter lets a slide be drawn as if it filled the widget; restore() keeps the
    // shift from reaching the next slide or the chevrons.
    painter.translate(dx, 0);
    paintSliderSlide(painter, rect(), m_posts.at(index), *m_pictures);
    painter.restore();
}

void SliderWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(rect());
    if (m_posts.isEmpty())
        return;
    const int w = width();
    // These offsets must match those in placeButtons(), or the buttons would drift away from their
    // slides.
    if (m_direction != 0) {
        // Next slides come in from the left (the reading direction), the current one leaves to the right.
        const int shift = qRound(m_progress * w) * m_direction;
        paintSlide(painter, m_index, shift);
        paintSlide(painter, m_target, shift - m_direction * w);
    } else {
        paintSlide(painter, m_index, m_dragDx);
        if (m_dragDx > 0)
            paintSlide(painter, wrap(m_index + 1), m_dragDx - w);
        else if (m_dragDx < 0)
            paintSlide(painter, wrap(m_index - 1), m_dragDx + w);
    }
    paintSliderChevron(painter, chevronRect(true), Qt::LeftArrow);
    paintSliderChevron(painter, chevronRect(false), Qt::RightArrow);
    // The bright dot changes over halfway through the animation, before m_index does.
    paintSliderDots(painter, rect(), int(m_posts.size()), m_direction != 0 && m_progress > 0.5 ? m_target : m_index);
}

void SliderWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->position().toPoint();
    // A press on a chevron leaves m_pressed false, which is how the release tells a chevron click
    // from a drag.
    if (chevronRect(true).contains(pos) || chevronRect(false).contains(pos))
        return;
    m_pressed = true;
    m_dragging = false;
    m_pressX = pos.x();
    m_dragDx = 0;
}

void SliderWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed || m_slide.state() == QAbstractAnimation::Running || m_posts.size() < 2)
        return;
    m_dragDx = event->position().toPoint().x() - m_pressX;
    // Once the pointer has gone more than 6 units the press stays a drag, even if it comes back
    // closer.
    if (!m_dragging && qAbs(m_dragDx) > 6) {
        m_dragging = true;
        setCursor(Qt::ClosedHandCursor);
    }
    if (m_dragging)
        placeButtons();
    update();
}

void SliderWidget::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (!m_pressed) {
        if (event->button() == Qt::LeftButton && chevronRect(true).contains(pos))
            step(-1);
        else if (event->button() == Qt::LeftButton && chevronRect(false).contains(pos))
            step(+1);
        return;
    }
    m_pressed = false;
    setCursor(Qt::OpenHandCursor);
    if (!m_dragging)
        return;
    m_dragging = false;
    // The distance is kept aside, as the offset is reset before it is judged.
    const int dx = m_dragDx;
    m_dragDx = 0;
    // A drag past a fifth of the width turns the slide: dragging right brings the next one.
    if (qAbs(dx) > width() / 5) {
        const int direction = dx > 0 ? +1 : -1;
        m_index = wrap(m_index + direction);
        Q_EMIT indexChanged(m_index);
    }
    m_timer.start(); // a full pause after a drag before the next automatic move
    placeButtons();
    update();
}

} // namespace tavora::home
