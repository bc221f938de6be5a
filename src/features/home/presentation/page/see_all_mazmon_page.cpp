/*
 * Shows the themes as a grid of rounded pictures filled by a single repository answer. A tap looks
 * the post up in the shown items by its index and turns it into a section record of kind "mazmon",
 * which goes to the see-all route together with the theme's id.
 */
#include "features/home/presentation/page/see_all_mazmon_page.h"

#include "features/home/data/rules/section_routes.h"
#include "features/home/presentation/widgets/open_route.h"
#include "features/home/repositories/main_repository.h"
#include "widgets/movie_style_widget_pictures.h"

using namespace tavora::widgets;

namespace tavora::home {

using namespace Qt::StringLiterals;

namespace {

constexpr int columns = 3;
constexpr int gap = 12;
// Width to height: a tile 300 wide is 150 high.
constexpr qreal cellRatio = 2;
constexpr int marginAcross = 24;
constexpr int marginDown = 22;
constexpr int radius = 12;

} // namespace

SeeAllMazmonPage::SeeAllMazmonPage(MainRepository& repository, QWidget* parent)
    : GridListingPage({.columns = columns,
                       .spacing = gap,
                       .cellRatio = cellRatio,
                       .margins = QMargins(marginAcross, marginDown, marginAcross, marginDown)},
                      parent)
    , m_repository(repository)
{
}

QCoro::Task<QList<Post>> SeeAllMazmonPage::fetch(int)
{
    // The themes come in one answer; there are no further pages.
    return m_repository.getAllMazmon();
}

void SeeAllMazmonPage::paintCard(QPainter& painter, const QRect& tile, const Post& theme, CardPictures& pictures)
{
    pictures.paint(painter, theme.image.value_or(QString()), tile, BoxFit::fill, radius);
}

QVariant SeeAllMazmonPage::listingArguments(const Post& theme)
{
    // The type is set after the copy from JSON, so it replaces whatever type the theme's own
    // record carried. A theme without an id passes an invalid QVariant, which the listing reads as
    // no theme filter.
    IndexModel listing = IndexModel::fromJson(theme.toJson());
    listing.title = theme.title.value_or(QString());
    listing.type = u"mazmon"_s;
    return QVariantList{QVariant::fromValue(listing), theme.id ? QVariant(*theme.id) : QVariant()};
}

void SeeAllMazmonPage::tapCard(int index, const QRect&, const QPoint&)
{
    openRoute({u"/see-all"_s, listingArguments(shownItems().at(index))});
}

} // namespace tavora::home
