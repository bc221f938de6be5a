#pragma once

#include "core/enums/search_enum.h"
#include "features/home/data/rules/section_routes.h"
#include "features/home/presentation/widgets/filter_panel/filtered_listing.h"

#include <QList>

class AppButton;

// The catalogue search: the filter panel with its search box and four tabs (everything, films,
// series, the viewer's history) beside a paged grid of posters. It opens with the first page of
// everything and narrows the list as the viewer types, switches tabs or applies filters.
class SearchPage : public FilteredListing {
    Q_OBJECT
public:
    explicit SearchPage(Sources sources, QWidget* parent = nullptr);
    ~SearchPage() override;

    SearchEnum tab = SearchEnum::all;

    // A tap on a tab: ignored while a page is loading; otherwise the tab's query change and a
    // new query (the search text and the filters stay).
    void selectTab(SearchEnum value);

    [[nodiscard]] QList<AppButton*> tabButtons() const { return m_tabs; }
    // Where a tap on item `index` leads.
    [[nodiscard]] std::optional<RouteCall> itemRoute(int index) const;

protected:
    // Clearing also goes back to the tab "همه".
    void clearExtra() override;

private:
    // The tabs, in a wrapping row.
    QWidget* searchViewUi();
    void applyTab(SearchEnum value);
    void paintTabs();

    QList<AppButton*> m_tabs;
};
