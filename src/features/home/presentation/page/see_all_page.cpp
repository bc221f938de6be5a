/*
 * Turns a section record into a query and shows the matching posts in a grid, with a filter panel
 * or a video beside it. The constructor builds the grid, the panel and the layout for the default
 * kind; setRouteArgument then sets the real kind, fills the shared params, reshapes the grid and
 * starts the fetch. A video tile skips that fetch and takes its items from the post's related
 * list. Painting and tapping both read items by index, and the kind decides the card style, the
 * grid's shape and where a tap leads.
 */
#include "features/home/presentation/page/see_all_page.h"

#include "features/home/presentation/widgets/filter_panel/filter_panel.h"
#include "features/home/presentation/widgets/open_route.h"
#include "features/home/presentation/widgets/video_panel.h"
#include "widgets/common.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace tavora::app;
using namespace tavora::style;
using namespace tavora::widgets;

namespace tavora::home {

using namespace Qt::StringLiterals;

namespace {

constexpr int pageMargin = 20;
constexpr int gridGap = 12;

// `widget` in a box that leaves `margin` below it.
QWidget* withBottomMargin(QWidget* widget, int margin)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, margin);
    column->addWidget(widget);
    return box;
}
constexpr int gridPadding = 22;

// The grid of each kind: columns and the card's width : height.
PagedGrid::Shape shapeFor(const QString& kind)
{
    // At a ratio of 0.5 a card 150 wide is 300 high; at the 1.5 used for "trales" it is 100 high.
    // The "youtube" kind changes only the column count, to leave room for the video.
    PagedGrid::Shape shape{.columns = 6,
                           .spacing = gridGap,
                           .cellRatio = 0.5,
                           .margins = QMargins(gridGap, gridPadding, gridGap, gridPadding)};
    if (kind == u"trales"_s) {
        shape.columns = 3;
        shape.cellRatio = 1.5;
    } else if (kind == u"youtube"_s) {
        shape.columns = 5;
    }
    return shape;
}

// The text form of the route's second element; nothing when it is missing.
std::optional<QString> textOf(const QVariant& value)
{
    // A QVariant can be valid and still hold a null value, so both are tested. A numeric id such
    // as 42 becomes "42".
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    return value.toString();
}

QString firstPostType(const IndexModel& section)
{
    return section.posts.isEmpty() ? QString() : section.posts.first().post_type.value_or(QString());
}

bool allOfType(const QList<Post>& posts, const QString& type)
{
    // True for an empty list, so the caller has to rule that out first. A post without a type
    // never matches.
    return std::all_of(posts.begin(), posts.end(), [&type](const Post& p) { return p.post_type == type; });
}

// The video column: the player at the column's width, 16 : 9, at the top.
class VideoArea : public QWidget {
public:
    // The page's destructor deletes the player before this area goes; the QPointer then turns null
    // and a later resize skips it.
    QPointer<QWidget> panel;

protected:
    void resizeEvent(QResizeEvent*) override
    {
        // A column 800 wide gives a player 450 high that starts 22 below the top.
        if (panel)
            panel->setGeometry(0, gridPadding, width(), width() * 9 / 16);
    }
};

} // namespace

SeeAllPage::SeeAllPage(Sources sources, QWidget* parent)
    : FilteredListing(sources, parent)
{
    auto paint = [this](QPainter& painter, const QRect& card, int index, CardPictures& pictures) {
        // QList::at needs a valid index, so a card past the end of items is left unpainted.
        if (index < items.size())
            paintPosterCard(painter, card, m_style, items.at(index), pictures, 0);
    };
    auto tap = [this](int index, const QRect& card, const QPoint& pos) {
        // The cell is larger than what reacts to a tap; a tap outside the card's own tap area does
        // nothing.
        if (!posterCardTapArea(m_style, card, 0).contains(pos))
            return;
        if (const std::optional<RouteCall> call = itemRoute(index))
            openRoute(*call);
    };
    // The kind is still "category" here, so the grid starts with six columns until
    // setRouteArgument gives it its final shape.
    buildGrid(shapeFor(m_kind), paint, tap);
    FilterPanel* panel = buildFilterPanel();

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_appBar = appBar(QString());
    column->addWidget(m_appBar);
    auto* rowBox = new QWidget;
    m_row = new QHBoxLayout(rowBox);
    // Margins are not mirrored: the panel (at the right) keeps pageMargin from the window's
    // edge, and the grid, whose leftmost card brings its own spacing, the same on the left.
    // The grid runs to the bottom edge (its padding scrolls with it); the panel keeps a margin.
    m_row->setContentsMargins(pageMargin - gridGap, pageMargin, pageMargin, 0);
    m_row->setSpacing(8);
    // The panel stands on the start side (the right).
    m_row->addWidget(withBottomMargin(panel, pageMargin), 2);
    // Stretch factors of 2 and 6 divide the row one to three between panel and grid.
    m_row->addWidget(pagedGrid(), 6);
    column->addWidget(rowBox, 1);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(directionality(body, this));

    getDataForFilter();
}

SeeAllPage::~SeeAllPage()
{
    searchTimer->stop();
    // The player goes with the page; the panel stops and frees its engine itself.
    delete videoController.data();
}

QString SeeAllPage::kindOf(const IndexModel& section)
{
    return section.type.value_or(u"category"_s);
}

void SeeAllPage::setUpQuery(FilterParams& params, const IndexModel& section, const QVariant& element1)
{
    const QString kind = kindOf(section);
    if (kind == u"category"_s) {
        // A category section with taxonomy "articles" and id "12" adds "12" to articles; with
        // taxonomy "order" the id becomes the order instead. Other taxonomies add no filter.
        if (section.taxonomy == u"order"_s)
            params.order = section.taxonomy_id;
        else if (section.taxonomy == u"articles"_s)
            params.articles.append(section.taxonomy_id.value_or(QString()));
    } else if (kind == u"all_category"_s) {
        // An element of another type yields an empty Terms rather than a failed conversion.
        const Terms term = element1.canConvert<Terms>() ? element1.value<Terms>() : Terms{};
        params.articles.append(term.term_id ? QString::number(*term.term_id) : QString());
    } else if (kind == u"special"_s) {
        params.is_special = true;
    } else if (kind == u"mazmon"_s) {
        params.theme = textOf(element1);
    } else if (kind == u"trales"_s || kind == u"youtube"_s) {
        // Without posts this is an empty string, which still counts as set and so keeps the check
        // at the end from running.
        params.post_type = firstPostType(section);
    } else if (kind == u"collection"_s) {
        params.collection = textOf(element1);
    }
    // A section of only films, or only series, lists only that kind.
    if (!params.post_type && !section.posts.isEmpty()) {
        // Reached only while no post type is set. Three posts that are all "movies" narrow the
        // query to films; one "series" among them leaves both kinds in.
        if (allOfType(section.posts, u"movies"_s))
            params.post_type = u"movies"_s;
        else if (allOfType(section.posts, u"series"_s))
            params.post_type = u"series"_s;
    }
}

void SeeAllPage::setRouteArgument(const QVariant& argument)
{
    // The exact type is compared, so a bare section record is wrapped into a one-element list;
    // args.value(1) is then an invalid QVariant.
    const QVariantList args = argument.metaType() == QMetaType::fromType<QVariantList>() ? argument.toList()
                                                                                         : QVariantList{argument};
    section = args.value(0).canConvert<IndexModel>() ? args.value(0).value<IndexModel>() : IndexModel{};
    const QVariant element1 = args.value(1);
    m_kind = kindOf(*section);
    m_style = m_kind == u"trales"_s ? PosterCardStyle::trales : PosterCardStyle::vertical;
    // The query has to be complete before getData at the end, and the kind has to be set before
    // the shape and the panel's visibility are derived from it.
    setUpQuery(params, *section, element1);
    m_appBar->setTitle(section->title.value_or(QString()));
    pagedGrid()->setShape(shapeFor(m_kind));
    applyKindLayout();
    if (m_kind == u"youtube"_s) {
        if (element1.isValid() && element1.canConvert<Post>())
            initYoutube(element1.value<Post>());
        return;
    }
    getData();
}

void SeeAllPage::initYoutube(const Post& post)
{
    // Set before applyKindLayout below, because showsPanel hides the panel once a video is
    // present.
    video = post;
    items.append(post.related);
    pagedGrid()->setCount(int(items.size()));
    // The player is made once; a further call finds it through the QPointer and only opens another
    // link in it.
    if (!videoController) {
        auto* area = new VideoArea;
        m_videoArea = area;
        auto* player = new VideoPanel(VideoPanel::Kind::youtube, area);
        player->setObjectName(u"videoPanel"_s);
        player->setCornerColor(AppColors::black12);
        area->panel = player;
        videoController = player;
        // Index 0 is the start side, so the video stands at the right, with 4 shares of the row
        // against the grid's 6.
        m_row->insertWidget(0, m_videoArea, 4);
    }
    videoController->openYoutube(post.youtube_link.value_or(QString()));
    applyKindLayout();
}

bool SeeAllPage::showsPanel() const
{
    // A "youtube" section keeps the panel until initYoutube has stored a video.
    return !video && m_kind != u"collection"_s && m_kind != u"trales"_s;
}

void SeeAllPage::applyKindLayout()
{
    filterPanel()->setVisible(showsPanel());
}

std::optional<RouteCall> SeeAllPage::itemRoute(int index) const
{
    // An index outside the list gives no route, and the tap handler then opens nothing.
    if (index < 0 || index >= items.size())
        return std::nullopt;
    const Post& post = items.at(index);
    // This kind goes straight to the player with the post's link_traler; the other kinds open the
    // details page by post id.
    if (m_kind == u"trales"_s)
        return RouteCall{u"/post-player"_s, previewPlayerArguments(post, post.link_traler.value_or(QString()))};
    return RouteCall{u"/movie-details"_s, post.id ? QVariant(*post.id) : QVariant()};
}

} // namespace tavora::home
