/*
 * Builds the relative addresses of the post list and of taxonomy terms. Values of the post filter
 * go through addValue() or addList(), which encode the value but write the key as it is. Both
 * start with '&', so they rely on the path already holding its '?' and first parameter.
 */
#include "core/params/filter_params.h"

#include "core/params/query_encoding.h"

#include <QtGlobal>

namespace tavora::app {

namespace {

void addValue(QString& query, QLatin1String key, const QString& value)
{
    query += u'&' + key + u'=' + queryValue(value);
}

void addList(QString& query, QLatin1String key, const QStringList& values)
{
    // Indexes count from zero: genres {12, 15} give "&genres[0]=12&genres[1]=15", and an empty
    // list adds nothing.
    for (qsizetype i = 0; i < values.size(); ++i)
        query += u'&' + key + u'[' + QString::number(i) + u"]=" + queryValue(values.at(i));
}

} // namespace

QString getAllPostPath(const FilterParams& p)
{
    QString path = QStringLiteral("/get-posts?page=") + QString::number(p.page) + QStringLiteral("&per_page=30");
    if (p.search)
        addValue(path, QLatin1String("search"), *p.search);
    addList(path, QLatin1String("articles"), p.articles);
    addList(path, QLatin1String("countries"), p.countries);
    addList(path, QLatin1String("genres"), p.genres);
    addList(path, QLatin1String("dubble"), p.dubble);
    // The service's order puts the upper year first.
    if (p.maxyear)
        addValue(path, QLatin1String("maxyear"), QString::number(*p.maxyear));
    if (p.minyear)
        addValue(path, QLatin1String("minyear"), QString::number(*p.minyear));
    if (p.order)
        addValue(path, QLatin1String("order"), *p.order);
    if (p.post_type)
        addValue(path, QLatin1String("post_type"), *p.post_type);
    // Three cases: unset leaves the key out, while false is sent as "false".
    if (p.is_special)
        addValue(path, QLatin1String("is_special"), *p.is_special ? QStringLiteral("true") : QStringLiteral("false"));
    if (p.theme)
        addValue(path, QLatin1String("theme"), *p.theme);
    if (p.collection)
        addValue(path, QLatin1String("collection"), *p.collection);
    if (p.recent_view)
        addValue(path, QLatin1String("recent_view"), QStringLiteral("true"));
    return path;
}

QString getAllTaxonomyPath(const QString& taxonomy, std::optional<qint64> customPerPage, std::optional<qint64> page)
{
    Q_ASSERT(page || customPerPage);
    // "articles?is_main=1" with page 2 ends in "articles?is_main=1&page=2&per_page=15"; plain
    // "articles" gets '?' instead.
    const QChar separator = taxonomy.contains(u'?') ? u'&' : u'?';
    QString path = QStringLiteral("/get-all-categories/") + taxonomy + separator;
    // A given page wins, and customPerPage is then ignored.
    if (page)
        path += QStringLiteral("page=") + QString::number(*page) + QStringLiteral("&per_page=15");
    else
        path += QStringLiteral("page=1&per_page=") + QString::number(customPerPage.value_or(0));
    return path;
}

} // namespace tavora::app
