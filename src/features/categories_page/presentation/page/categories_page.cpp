/*
 * Pages through categories with the fetch function given to the constructor and paints each one as
 * a picture under a shade and its name. getData raises the page number and starts a request;
 * appendPage adds the answer to items and permits the next request, while pageFailed switches the
 * grid to its failure display. Scrolling starts nothing while a page is loading or a failure is
 * shown. A tap turns the category into the arguments of the listing route.
 */
#include "features/categories_page/presentation/page/categories_page.h"

#include "core/style/app_colors.h"
#include "features/home/data/rules/section_routes.h"
#include "features/home/presentation/widgets/movie_style_widget.h"
#include "features/home/presentation/widgets/open_route.h"
#include "features/home/presentation/widgets/paged_fetch.h"
#include "features/home/presentation/widgets/paged_grid.h"
#include "features/home/repositories/main_repository.h"
#include "widgets/common.h"
#include "widgets/movie_style_widget_pictures.h"

#include <QDebug>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

using namespace tavora::home;
using namespace tavora::style;
using namespace tavora::widgets;

namespace tavora::categories {

using namespace Qt::StringLiterals;

namespace {

constexpr int columns = 3;
constexpr int gap = 10;
constexpr int marginAcross = 24;
constexpr int marginDown = 20;
constexpr int radius = 12;

} // namespace

CategoriesPage::CategoriesPage(FetchPage fetch, QWidget* parent)
    : QWidget(parent)
    , m_fetch(std::move(fetch))
{
    auto paint = [this](QPainter& painter, const QRect& tile, int index, CardPictures& pictures) {
        // Needs a valid index. This holds because the grid's count is taken from items.size()
        // after an append, and the methods here never shorten the list.
        const FilterItemModel& category = items.at(index);
        pictures.paint(painter, category.term_image.value_or(QString()), tile, BoxFit::cover, radius);
        // The shade runs from the left edge to the right and must be painted between the picture
        // and the name: earlier the picture would cover it, later it would darken the text.
        QLinearGradient shade(tile.topLeft(), tile.topRight());
        shade.setColorAt(0, AppColors::withAlpha(AppColors::black, 138)); // 54 %
        shade.setColorAt(1, AppColors::withAlpha(AppColors::black, 31));  // 12 %
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(roundedRectPath(tile, radius), shade);
        const QFont font = bold16Style();
        const int lineHeight = QFontMetrics(font).lineSpacing();
        // The name gets 24 units of room on each side, so a tile 300 wide leaves 252 before the
        // text is elided. Half a line height above the tile's centre puts the single line in the
        // middle.
        paintElidedText(painter,
                        QRect(tile.left() + 24, tile.center().y() - lineHeight / 2, tile.width() - 48, lineHeight),
                        category.name.value_or(QString()), font, AppColors::white, Qt::AlignRight);
    };
    auto tap = [this](int index, const QRect&, const QPoint&) { openCategory(index); };
    const PagedGrid::Shape shape{.columns = columns,
                                 .spacing = gap,
                                 .cellRatio = 2,
                                 .margins = QMargins(marginAcross, marginDown, marginAcross, marginDown)};
    m_grid = new PagedGrid(shape, paint, tap);
    // Tiles appear as their page arrives: no loading indicator.
    m_grid->setShowsIndicator(false);
    connect(m_grid, &PagedGrid::nearEnd, this, &CategoriesPage::onScroll);
    connect(m_grid, &PagedGrid::retryRequested, this, [this] {
        // pageFailed leaves the number at the failed page, so one step back makes getData's
        // increment land on it again.
        page -= 1; // the same page again
        getData();
    });
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(directionality(m_grid, this));

    // Has to come after the grid is built, because getData uses m_grid at once. The page number
    // starts at 0, so this first call asks for page 1.
    getData();
}

void CategoriesPage::getData()
{
    loading = true;
    page += 1;
    m_grid->setLoading(true);
    // One query only: the categories never change while the page is open.
    deliverPage(QPointer<CategoriesPage>(this), quint64(0), m_fetch(page), &CategoriesPage::appendPage,
                &CategoriesPage::pageFailed);
}

void CategoriesPage::appendPage(quint64, const QList<FilterItemModel>& answer)
{
    items.append(answer);
    // Raised only after the append, so the paint callback is not asked for a tile that items does
    // not hold yet.
    m_grid->setCount(int(items.size()));
    loading = false;
    m_grid->setLoading(false);
    Q_EMIT pageLoaded();
}

void CategoriesPage::pageFailed(quint64)
{
    loading = false;
    m_grid->showFailure();
    Q_EMIT pageLoaded();
}

void CategoriesPage::onScroll()
{
    if (!loading && !m_grid->showsFailure())
        getData();
}

QVariant CategoriesPage::listingArguments(const FilterItemModel& category)
{
    // The result is a list of two, the section record first and the term second; whoever unpacks
    // it depends on that order.
    IndexModel section;
    section.title = category.name.value_or(QString());
    section.type = u"all_category"_s;
    section.sort = section.type_slider = section.color = section.taxonomy = section.taxonomy_id = QString();
    // The term is built by way of JSON, so it receives only what FilterItemModel::toJson writes
    // under keys that Terms::fromJson reads.
    const Terms term = Terms::fromJson(category.toJson());
    return QVariantList{QVariant::fromValue(section), QVariant::fromValue(term)};
}

void CategoriesPage::openCategory(int index)
{
    if (index < 0 || index >= items.size())
        return;
    openRoute({u"/see-all"_s, listingArguments(items.at(index))});
}

CategoriesPage::FetchPage CategoriesPage::fromRepository(MainRepository& repository)
{
    // The returned function keeps this bare pointer and does not own the repository. It passes no
    // page size, which leaves the default of 15 terms a page.
    MainRepository* repo = &repository;
    return [repo](int number) { return repo->getAllTaxonomy(u"articles?is_main=1"_s, std::nullopt, qint64(number)); };
}

CardRowView* CategoriesPage::grid() const
{
    return m_grid->view();
}

} // namespace tavora::categories
