/*
 * Lays out the search page as a poster grid beside a filter panel that carries the row of tabs. A
 * tap on a tab goes through selectTab to applyTab, which writes the choice into the query
 * parameters and recolours the tabs, and then to newQuery. The grid works by index: its paint and
 * tap handlers look up the entry in items when they run, so they follow whatever list is loaded at
 * that time.
 */
#include "features/search/presentation/page/search_page.h"

#include "features/home/presentation/widgets/filter_panel/filter_panel.h"
#include "features/home/presentation/widgets/filter_panel/wrap_row.h"
#include "features/home/presentation/widgets/movie_style_widget.h"
#include "features/home/presentation/widgets/open_route.h"
#include "features/search/presentation/widgets/tab_strip.h"
#include "widgets/common.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace tavora::app;
using namespace tavora::home;
using namespace tavora::style;
using namespace tavora::widgets;

namespace tavora::search {

using namespace Qt::StringLiterals;

namespace {

constexpr int pageMargin = 20;
constexpr int gridGap = 12;
constexpr int gridPadding = 22;
constexpr int tabHeight = 35;
constexpr int tabGap = 8;

struct TabLook {
    SearchEnum value;
    int width;
};
// The order here is the order of the buttons, and paintTabs relies on it to match m_tabs[i] with
// tabLooks[i].
constexpr TabLook tabLooks[] = {
    {SearchEnum::all, 70},
    {SearchEnum::movies, 80},
    {SearchEnum::series, 80},
    {SearchEnum::recentView, 90},
};

// The colour arrives by value, so the shared palette constant keeps its own alpha.
QColor withAlpha(QColor color, float alpha)
{
    color.setAlphaF(alpha);
    return color;
}

} // namespace

SearchPage::SearchPage(Sources sources, QWidget* parent)
    : FilteredListing(sources, parent)
{
    // A cell whose index lies past the loaded items is left unpainted.
    auto paint = [this](QPainter& painter, const QRect& card, int index, CardPictures& pictures) {
        if (index < items.size())
            paintPosterCard(painter, card, PosterCardStyle::vertical, items.at(index), pictures, 0);
    };
    // Measures the tap area with the same style and final argument as the painting above; they
    // must change together, or taps would miss the card as drawn. A tap elsewhere in the cell is
    // ignored.
    auto tap = [this](int index, const QRect& card, const QPoint& pos) {
        if (!posterCardTapArea(PosterCardStyle::vertical, card, 0).contains(pos))
            return;
        if (const std::optional<RouteCall> call = itemRoute(index))
            openRoute(*call);
    };
    buildGrid({.columns = 6,
               .spacing = gridGap,
               .cellRatio = 0.5,
               .margins = QMargins(gridGap, gridPadding, gridGap, gridPadding)},
              paint, tap);
    FilterPanel* panel = buildFilterPanel(searchViewUi());

    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    // Margins are not mirrored: the panel (at the right) keeps pageMargin from the window's
    // edge, and the grid, whose leftmost card brings its own spacing, the same on the left.
    // The grid runs to the bottom edge (its padding scrolls with it); the panel keeps a margin.
    row->setContentsMargins(pageMargin - gridGap, pageMargin, pageMargin, 0);
    row->setSpacing(8);
    auto* panelBox = new QWidget;
    auto* panelColumn = new QVBoxLayout(panelBox);
    panelColumn->setContentsMargins(0, 0, 0, pageMargin);
    panelColumn->addWidget(panel);
    // The stretch factors 2 and 6 give the panel a quarter of the shared width: in a window 1236
    // wide, 1200 remain after the margins and spacing, split into 300 and 900.
    row->addWidget(panelBox, 2);
    row->addWidget(pagedGrid(), 6);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(directionality(body, this));

    // Loading starts last, when the grid and the tabs that go with the results exist.
    getData();
    getDataForFilter();
}

SearchPage::~SearchPage()
{
    // Cancels a pending timeout before the page is taken apart.
    searchTimer->stop();
}

QWidget* SearchPage::searchViewUi()
{
    auto* box = new QWidget;
    box->setAttribute(Qt::WA_TranslucentBackground);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    auto* strip = new TabStrip(tabGap, tabHeight, box);
    row->addWidget(strip);
    for (const TabLook& look : tabLooks) {
        // Captured by value in the tap handler below, so each button keeps its own tab.
        const SearchEnum value = look.value;
        AppButton* tabButton = button({.color = AppColors::white12,
                                       .onTap = [this, value] { selectTab(value); },
                                       .text = label(value),
                                       .height = tabHeight,
                                       .width = look.width},
                                      box);
        tabButton->setObjectName(toString(value));
        m_tabs << tabButton;
        strip->addTab(tabButton);
    }
    // Needs the complete m_tabs, so it follows the loop; it gives the buttons their first selected
    // look.
    paintTabs();
    return box;
}

void SearchPage::paintTabs()
{
    for (int i = 0; i < m_tabs.size(); ++i) {
        const bool selected = tabLooks[i].value == tab;
        m_tabs[i]->setColor(selected ? withAlpha(AppColors::yellow0A, 0.8f) : AppColors::white12);
        m_tabs[i]->setTextColor(selected ? AppColors::black : withAlpha(AppColors::white, 0.54f));
        m_tabs[i]->setProperty("selected", selected);
    }
}

// Sets the parameters and the look but starts no query. The three kind tabs clear recent_view
// because the history tab may have left it on. After series and then recentView, post_type is
// still "series" with recent_view true; choosing all next resets both.
void SearchPage::applyTab(SearchEnum value)
{
    tab = value;
    switch (value) {
    case SearchEnum::all:
        params.post_type.reset();
        params.recent_view = false;
        break;
    case SearchEnum::movies:
        params.post_type = u"movies"_s;
        params.recent_view = false;
        break;
    case SearchEnum::series:
        params.post_type = u"series"_s;
        params.recent_view = false;
        break;
    case SearchEnum::recentView:
        // The history of the kind chosen before.
        params.recent_view = true;
        break;
    }
    paintTabs();
}

void SearchPage::selectTab(SearchEnum value)
{
    // A tap during loading is dropped whole, so neither the highlight nor the parameters drift
    // away from the query under way.
    if (loading)
        return;
    // Must come before newQuery, which is meant to run with the new parameters.
    applyTab(value);
    newQuery();
}

// Puts the tab back to all, which also clears post_type and recent_view; no query is started here.
void SearchPage::clearExtra()
{
    applyTab(SearchEnum::all);
}

std::optional<RouteCall> SearchPage::itemRoute(int index) const
{
    // Covers a negative index as well as one past the end; the tap handler then opens nothing.
    if (index < 0 || index >= items.size())
        return std::nullopt;
    const Post& post = items.at(index);
    // A post without an id still gives a route, with an invalid QVariant as its argument.
    return RouteCall{u"/movie-details"_s, post.id ? QVariant(*post.id) : QVariant()};
}

} // namespace tavora::search
