/*
 * Maps a section view, or a tap on one of its items, to a page path and the argument sent there.
 * Both route functions switch on the view kind and return nothing for kinds that lead nowhere. The
 * argument's shape varies by path and kind, for example a bare section, a list starting with the
 * section, or a post's id, so a change to a case has to go together with the page that unpacks it.
 */
#include "features/home/data/rules/section_routes.h"

#include "features/home/data/model/post_details_model.h"

namespace tavora::home {

using namespace Qt::StringLiterals;

namespace {

QVariant list(std::initializer_list<QVariant> items)
{
    return QVariantList(items);
}

QVariant value(const IndexModel& section)
{
    return QVariant::fromValue(section);
}

} // namespace

IndexModel sectionCopyTitled(const IndexModel& section, const std::optional<QString>& title)
{
    // The round trip through JSON keeps only what toJson writes and fromJson reads; the section
    // passed in is left untouched.
    IndexModel copy = IndexModel::fromJson(section.toJson());
    copy.title = title.value_or(QString());
    return copy;
}

QVariant previewPlayerArguments(const Post& post, const QString& address)
{
    const PostDetailsModel details = PostDetailsModel::fromJson(post.toJson());
    // These are the four positions PostPlayerArguments::fromRouteArgument requires: no qualities
    // to choose from, the title, the address and not dubbed.
    return list({QVariantList{}, QVariant::fromValue(details), address, false});
}

std::optional<RouteCall> seeAllRoute(SectionViewKind kind, const IndexModel& section)
{
    switch (kind) {
    case SectionViewKind::moive:
        // This type adds its taxonomy id as a second item, the empty text when it has none; other
        // types send the section alone.
        if (section.type == u"mazmon"_s)
            return RouteCall{u"/see-all"_s, list({value(section), section.taxonomy_id.value_or(QString())})};
        return RouteCall{u"/see-all"_s, list({value(section)})};
    case SectionViewKind::artists:
        if (section.type == u"director"_s)
            return RouteCall{u"/see-all-directors"_s, value(section)};
        return RouteCall{u"/see-all-actors"_s, value(section)};
    case SectionViewKind::blogger:
        return RouteCall{u"/see-all-trales"_s, list({value(section)})};
    case SectionViewKind::mazmon:
        return RouteCall{u"/see-all-mazmon"_s, value(section)};
    case SectionViewKind::trales:
        return RouteCall{u"/see-all"_s, list({value(section)})};
    case SectionViewKind::collection:
        return RouteCall{u"/see-all-collection"_s, value(section)};
    default:
        return std::nullopt;
    }
}

std::optional<RouteCall> itemRoute(SectionViewKind kind, const IndexModel& section, int index)
{
    const bool termRow = kind == SectionViewKind::mazmon || kind == SectionViewKind::category;
    // Terms and posts are separate lists, so the bound comes from the one this kind reads; the at
    // calls below need a valid index.
    if (index < 0 || index >= (termRow ? section.terms.size() : section.posts.size()))
        return std::nullopt;

    if (termRow) {
        const Terms& term = section.terms.at(index);
        const IndexModel copy = sectionCopyTitled(section, term.name);
        // The second item differs by kind: here just the term's id, below the whole term.
        if (kind == SectionViewKind::mazmon)
            return RouteCall{u"/see-all"_s, list({value(copy), term.term_id ? QVariant(*term.term_id) : QVariant()})};
        return RouteCall{u"/see-all"_s, list({value(copy), QVariant::fromValue(term)})};
    }

    const Post& post = section.posts.at(index);
    const QVariant id = post.id ? QVariant(*post.id) : QVariant();
    switch (kind) {
    case SectionViewKind::slider:
    case SectionViewKind::moive:
        return RouteCall{u"/movie-details"_s, id};
    case SectionViewKind::artists:
        // Sent as text, since ActorDetailsPage reads its argument with toString and uses it as the
        // lookup key; a post without an id gives the empty text.
        return RouteCall{u"/actor-details"_s, post.id ? QString::number(*post.id) : QString()};
    case SectionViewKind::blogger:
        return RouteCall{u"/see-all-trales"_s, list({value(section), QVariant::fromValue(post)})};
    case SectionViewKind::youtube:
        return RouteCall{u"/see-all"_s, list({value(section), QVariant::fromValue(post)})};
    case SectionViewKind::collection:
        return RouteCall{u"/see-all"_s, list({value(sectionCopyTitled(section, post.name)), id})};
    case SectionViewKind::trales:
        return RouteCall{u"/post-player"_s, previewPlayerArguments(post, post.link_traler.value_or(QString()))};
    default:
        return std::nullopt;
    }
}

} // namespace tavora::home
