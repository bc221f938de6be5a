/*
 * Gives each tab of the details page its qualified name and its Persian label; only the label of
 * the first tab also depends on the post type.
 */
#include "core/enums/post_details_tab_enum.h"

namespace tavora::app {

QString toString(PostDetailsTabEnum value)
{
    switch (value) {
    case PostDetailsTabEnum::details:
        return QStringLiteral("PostDetailsTabEnum.details");
    case PostDetailsTabEnum::comments:
        return QStringLiteral("PostDetailsTabEnum.comments");
    case PostDetailsTabEnum::alsoWatch:
        return QStringLiteral("PostDetailsTabEnum.alsoWatch");
    case PostDetailsTabEnum::collection:
        return QStringLiteral("PostDetailsTabEnum.collection");
    case PostDetailsTabEnum::learns:
        return QStringLiteral("PostDetailsTabEnum.learns");
    }
    return {};
}

QString label(PostDetailsTabEnum value, const std::optional<QString>& postType)
{
    switch (value) {
    case PostDetailsTabEnum::details:
        // Only the exact text "movies" picks the film word. An absent type, an empty one or
        // "Movies" with a capital falls to the series word. The space ending the first part
        // separates the two words.
        return QStringLiteral("جزئیات ") +
               (postType == QStringLiteral("movies") ? QStringLiteral("فیلم") : QStringLiteral("سریال"));
    case PostDetailsTabEnum::comments:
        return QStringLiteral("نظرات شما");
    case PostDetailsTabEnum::alsoWatch:
        return QStringLiteral("همچنین تماشا کنید");
    case PostDetailsTabEnum::collection:
        return QStringLiteral("کالکشن");
    case PostDetailsTabEnum::learns:
        return QStringLiteral("آموزش ها");
    }
    return {};
}

} // namespace tavora::app
