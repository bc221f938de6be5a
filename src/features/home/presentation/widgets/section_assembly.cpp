/*
 * Turns the list of feed sections into light view descriptions, and each description into a widget
 * when asked. The type text of a section picks the kind of view, and that kind later picks both
 * the widget and a height estimate that needs no widget. A new kind therefore has to be handled in
 * the type table, in the building switch and, if the general estimate does not suit it, in the
 * height switch.
 */
#include "features/home/presentation/widgets/section_assembly.h"

#include "features/home/presentation/widgets/artists_widget.h"
#include "features/home/presentation/widgets/blogger_widget.h"
#include "features/home/presentation/widgets/category_widget.h"
#include "features/home/presentation/widgets/collection_widget.h"
#include "features/home/presentation/widgets/daily_post_widget.h"
#include "features/home/presentation/widgets/mazmon_widget.h"
#include "features/home/presentation/widgets/moive_widget.h"
#include "features/home/presentation/widgets/slider_widget.h"
#include "features/home/presentation/widgets/trales_widget.h"
#include "features/home/presentation/widgets/youtube_widget.h"
#include "widgets/common.h"

using namespace tavora::widgets;

namespace tavora::home {

using namespace Qt::StringLiterals;

namespace {

// Several types share a kind, for example "stars" and "director" both give artists. A missing or
// unlisted type gives no kind, and the caller then leaves that section out.
std::optional<SectionViewKind> kindOfType(const std::optional<QString>& type)
{
    if (!type)
        return std::nullopt;
    static const QList<std::pair<QString, SectionViewKind>> table = {
        {u"category"_s, SectionViewKind::moive},
        {u"special"_s, SectionViewKind::moive},
        {u"mazmon_post"_s, SectionViewKind::moive},
        {u"stars"_s, SectionViewKind::artists},
        {u"bloger"_s, SectionViewKind::blogger},
        {u"mazmon"_s, SectionViewKind::mazmon},
        {u"trales"_s, SectionViewKind::trales},
        {u"all_category"_s, SectionViewKind::category},
        {u"youtube"_s, SectionViewKind::youtube},
        {u"collection"_s, SectionViewKind::collection},
        {u"movie_introduction_box"_s, SectionViewKind::dailyPost},
        {u"director"_s, SectionViewKind::artists},
    };
    for (const auto& [name, kind] : table) {
        if (*type == name) // exact, case-sensitive
            return kind;
    }
    return std::nullopt;
}

} // namespace

// The first section yields two views whatever its type says: a slider with its posts and a row
// with the whole section. Three sections whose later types are "stars" and an unlisted one give
// slider, moive, artists and closing space. An empty list gives the closing space alone. The
// sources pointer is stored as it is, so what it points to must live until the views are built.
QList<SectionView> fillingUiWidget(const QList<IndexModel>& sections, const FeedSources* sources)
{
    QList<SectionView> views;
    for (qsizetype i = 0; i < sections.size(); ++i) {
        const IndexModel& section = sections.at(i);
        if (i == 0) {
            views.append({SectionViewKind::slider, {}, section.posts});
            views.append({SectionViewKind::moive, section, {}});
            continue;
        }
        const auto kind = kindOfType(section.type);
        if (!kind)
            continue;
        // This kind is fed from the sources alone, so its section is left empty.
        if (*kind == SectionViewKind::dailyPost)
            views.append({*kind, {}, {}, sources});
        else
            views.append({*kind, section, {}});
    }
    views.append({SectionViewKind::closingSpace, {}, {}});
    return views;
}

// The widget is created without a parent, so the caller has to take ownership. Each call builds a
// new one.
QWidget* SectionView::build() const
{
    switch (kind) {
    case SectionViewKind::slider:
        return new SliderWidget(posts);
    case SectionViewKind::moive:
        return new MoiveWidget(section);
    case SectionViewKind::artists:
        return new ArtistsWidget(section);
    case SectionViewKind::blogger:
        return new BloggerWidget(section);
    case SectionViewKind::mazmon:
        return new MazmonWidget(section);
    case SectionViewKind::trales:
        return new TralesWidget(section);
    case SectionViewKind::category:
        return new CategoryWidget(section);
    case SectionViewKind::youtube:
        return new YoutubeWidget(section);
    case SectionViewKind::collection:
        return new CollectionWidget(section);
    case SectionViewKind::dailyPost:
        // Without sources there is nothing to show, and a space of zero size takes the place so
        // that the result is not null.
        return sources ? static_cast<QWidget*>(new DailyPostWidget(*sources)) : space(0);
    case SectionViewKind::closingSpace:
        return space(FeedSizes::closingSpace);
    }
    return space(0);
}

int SectionView::estimatedHeight(int width) const
{
    // The sum is 90. At a width of 1000 an artists row is estimated at 270, the slider at 500 and
    // a kind without its own case at 290.
    constexpr int frame = 10 + 40 + 20 + 20; // gaps and header around a row
    switch (kind) {
    case SectionViewKind::slider:
        return width / 2;
    case SectionViewKind::moive:
        // The ratio is width over height, so a larger ratio gives a lower row: at width 1000 a
        // ratio of 4 would give 90 + 250 = 340.
        return frame + int(width / MoiveWidget::rowRatio(MoiveWidget::styleOf(section)));
    case SectionViewKind::artists:
        return frame + 180;
    case SectionViewKind::closingSpace:
        return FeedSizes::closingSpace;
    case SectionViewKind::dailyPost:
        return 330;
    default:
        return frame + width / 5;
    }
}

} // namespace tavora::home
