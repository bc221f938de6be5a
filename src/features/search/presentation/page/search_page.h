#pragma once

#include "core/enums/search_enum.h"
#include "features/home/data/rules/section_routes.h"
#include "features/home/presentation/widgets/filter_panel/filtered_listing.h"

#include <QList>

namespace tavora::widgets {
class AppButton;
}

namespace tavora::search {

// The catalogue search: the filter panel with its search box and four tabs (everything, films,
// series, the viewer's history) beside a paged grid of posters. It opens with the first page of
// everything and narrows the list as the viewer types, switches tabs or applies filters.
class SearchPage : public home::FilteredListing {
    Q_OBJECT
public:
    explicit SearchPage(Sources sources, QWidget* parent = nullptr);
    ~SearchPage() override;

    app::SearchEnum tab = app::SearchEnum::all;

    // A tap on a tab: ignored while a page is loading; otherwise the tab's query change and a
    // new query (the search text and the filters stay).
    void selectTab(app::SearchEnum value);

    [[nodiscard]] QList<widgets::AppButton*> tabButtons() const { return m_tabs; }
    // Where a tap on item `index` leads.
    [[nodiscard]] std::optional<home::RouteCall> itemRoute(int index) const;

protected:
    // Clearing also goes back to the tab "همه".
    void clearExtra() override;

private:
    // The tabs, in a wrapping row.
    QWidget* searchViewUi();
    void applyTab(app::SearchEnum value);
    void paintTabs();

    QList<widgets::AppButton*> m_tabs;
};

} // namespace tavora::search
