#pragma once

#include <QString>

#include <optional>

namespace tavora::app {

// The tabs of a title's details page.
enum class PostDetailsTabEnum { details, comments, alsoWatch, collection, learns };

// "PostDetailsTabEnum.details" and so on.
QString toString(PostDetailsTabEnum value);
// The tab's label; the details tab names the kind of title ("جزئیات فیلم" for a film,
// "جزئیات سریال" for anything else).
QString label(PostDetailsTabEnum value, const std::optional<QString>& postType);

} // namespace tavora::app
