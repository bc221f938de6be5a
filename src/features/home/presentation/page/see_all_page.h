#pragma once

#include "config/router/route_page.h"
#include "features/home/data/rules/section_routes.h"
#include "features/home/presentation/widgets/filter_panel/filtered_listing.h"
#include "features/home/presentation/widgets/movie_style_widget.h"

#include <QPointer>

#include <optional>

class QHBoxLayout;

namespace tavora::widgets {
class AppBar;
}

namespace tavora::home {

class VideoPanel;

// The full, paged list behind a section's "مشاهده همه" and behind a category, theme,
// collection or video tile: the section becomes a query, the matching posts fill a grid that
// asks for further pages as it is scrolled, and the filter panel narrows the query. For a
// video tile the video plays beside its related posts instead of the panel.
//
// Route argument: [section (IndexModel), and optionally a Terms (category tile), a term id
// (theme tile), a post id (collection tile), the section's taxonomy id text (a theme row's
// "مشاهده همه") or a Post (video tile)].
class SeeAllPage : public FilteredListing, public routing::RouteArgumentReceiver {
    Q_OBJECT
public:
    explicit SeeAllPage(Sources sources, QWidget* parent = nullptr);
    ~SeeAllPage() override;

    void setRouteArgument(const QVariant& argument) override;

    std::optional<IndexModel> section;
    std::optional<Post> video;
    // Plays `video`'s YouTube link; null while no video is shown.
    QPointer<VideoPanel> videoController;

    // The section's kind: its `type`, "category" when it has none.
    static QString kindOf(const IndexModel& section);
    // Writes into `params` what the section (and the route's second element) asks for.
    static void setUpQuery(app::FilterParams& params, const IndexModel& section, const QVariant& element1);

    // Shows `post` in the video area and its related posts in the grid.
    void initYoutube(const Post& post);

    [[nodiscard]] QString kind() const { return m_kind; }
    [[nodiscard]] PosterCardStyle cardStyle() const { return m_style; }
    [[nodiscard]] bool showsPanel() const;
    [[nodiscard]] widgets::AppBar* bar() const { return m_appBar; }
    // Where a tap on item `index` leads.
    [[nodiscard]] std::optional<RouteCall> itemRoute(int index) const;

private:
    void applyKindLayout();

    QString m_kind = QStringLiteral("category");
    PosterCardStyle m_style = PosterCardStyle::vertical;
    widgets::AppBar* m_appBar = nullptr;
    QHBoxLayout* m_row = nullptr;
    QWidget* m_videoArea = nullptr;
};

} // namespace tavora::home
