#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace tavora::app {

// The query of one page of the filtered list of posts. Each field is named after the query
// key it produces.
struct FilterParams {
    qint64 page = 0;
    std::optional<QString> search;
    QStringList articles;  // term ids
    QStringList countries; // term ids
    QStringList genres;    // term ids
    QStringList dubble;    // "dub", "sub"
    std::optional<qint64> minyear;
    std::optional<qint64> maxyear;
    std::optional<QString> order;
    std::optional<QString> post_type;
    std::optional<QString> theme;
    std::optional<QString> collection;
    std::optional<bool> is_special;
    bool recent_view = false; // the viewer's history; asked with the access token

    bool operator==(const FilterParams&) const = default;
};

// The path and query of the posts list, relative to the service's base address:
// "/get-posts?page=2&per_page=30&genres[0]=12&..." with every value percent-encoded.
QString getAllPostPath(const FilterParams& params);

// The path and query of a taxonomy's terms, relative to the service's base address. The
// taxonomy may already carry a query ("articles?is_main=1"). With a page: that page of 15
// terms; without one: the first page of `customPerPage` terms.
QString getAllTaxonomyPath(const QString& taxonomy, std::optional<qint64> customPerPage, std::optional<qint64> page);

} // namespace tavora::app
