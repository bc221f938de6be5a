/*
 * Shows people as a paged grid of portrait cards that lead to their own page. GridListingPage
 * drives it through three overrides: fetch supplies a numbered page, paintCard draws a card and
 * tapCard handles a press on one. Drawing and tapping both take the portrait's square from
 * portraitRect, so what is seen and what reacts stay in step.
 */
#include "features/home/presentation/page/see_all_actors_page.h"

#include "features/home/data/rules/section_routes.h"
#include "features/home/presentation/widgets/movie_style_widget.h"
#include "features/home/presentation/widgets/open_route.h"
#include "features/home/repositories/main_repository.h"
#include "widgets/common.h"
#include "widgets/movie_style_widget_pictures.h"

#include <QFontMetrics>
#include <QPainter>

using namespace tavora::style;
using namespace tavora::widgets;

namespace tavora::home {

using namespace Qt::StringLiterals;

namespace {

constexpr int columns = 7;
constexpr int gap = 12;
constexpr qreal cellRatio = 0.8;
constexpr int marginAcross = 24;
constexpr int marginDown = 22;
constexpr int leftInset = 12; // inside each card, on its left (part of the left margin)
constexpr int nameGap = 10;   // between the portrait and the name

} // namespace

// The grid's left margin is 24 - 12 = 12; the inset inside the card adds the other 12, which evens
// it with the 24 on the right.
SeeAllActorsPage::SeeAllActorsPage(MainRepository& repository, QWidget* parent)
    : GridListingPage({.columns = columns,
                       .spacing = gap,
                       .cellRatio = cellRatio,
                       .margins = QMargins(marginAcross - leftInset, marginDown, marginAcross, marginDown)},
                      parent)
    , m_repository(repository)
{
    pagedGrid()->setShowsIndicator(false);
}

QCoro::Task<QList<Post>> SeeAllActorsPage::fetch(int number)
{
    return m_repository.allActors(number);
}

QRect SeeAllActorsPage::portraitRect(const QRect& card)
{
    const int side = qMax(1, card.width() - leftInset);
    return {card.left() + leftInset, card.top(), side, side};
}

void SeeAllActorsPage::paintCard(QPainter& painter, const QRect& card, const Post& person, CardPictures& pictures)
{
    const QRect square = portraitRect(card);
    pictures.paintPortrait(painter, person.image.value_or(QString()), square);

    const QFont font = regular12Style();
    const int lineHeight = QFontMetrics(font).lineSpacing();
    // QRect::bottom() is the last row inside, hence the + 1. In a card 112 by 140 at the origin
    // the portrait fills rows 0 to 99 and the caption rows 110 to 139.
    const QRect caption(card.left(), square.bottom() + 1 + nameGap, card.width(),
                        card.bottom() - square.bottom() - nameGap);
    // As many whole lines as fit, but at least one: a caption 30 high with lines of 14 gets 2.
    paintElidedText(painter, caption, person.name.value_or(QString()), font, AppColors::white, Qt::AlignHCenter,
                    qMax(1, caption.height() / qMax(1, lineHeight)));
}

void SeeAllActorsPage::tapCard(int index, const QRect& card, const QPoint& pos)
{
    // The test uses the full square, so its corners outside the round picture react too.
    if (!portraitRect(card).contains(pos))
        return; // only the portrait reacts
    const Post& person = shownItems().at(index);
    // A person without an id still opens the route, with an empty string as the argument.
    openRoute({u"/actor-details"_s, person.id ? QString::number(*person.id) : QString()});
}

} // namespace tavora::home
