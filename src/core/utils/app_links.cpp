#include "core/utils/app_links.h"

#include <QDebug>
#include <QRegularExpression>
#include <QUrl>

namespace tavora::app {

namespace {

bool hasControlCharacters(const QString& text)
{
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return true;
    }
    return false;
}

// What a log line may say about a link: its scheme and its length. Only a real URI scheme
// is named (an ASCII letter, then ASCII letters, digits, "+", "-" or "."): whatever else comes
// before a colon may be part of a path or a query.
QString describe(const QString& link)
{
    static const QRegularExpression withScheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]{0,31}:"));
    const QRegularExpressionMatch match = withScheme.match(link);
    const QString scheme = match.hasMatch() ? match.captured(0).chopped(1) : QStringLiteral("(none)");
    return QStringLiteral("scheme %1, %2 characters").arg(scheme).arg(link.size());
}

} // namespace

AppLinks& AppLinks::instance()
{
    static AppLinks* stream = new AppLinks; // lives until the process ends
    return *stream;
}

bool AppLinks::isAcceptable(const QString& link)
{
    if (link.isEmpty() || link.size() > maxLength || hasControlCharacters(link))
        return false;
    const QUrl url(link, QUrl::StrictMode);
    return url.isValid() && url.scheme().compare(scheme, Qt::CaseInsensitive) == 0;
}

bool AppLinks::offer(const QString& link)
{
    if (!isAcceptable(link)) {
        qWarning().noquote() << "dropped an application link:" << describe(link);
        return false;
    }
    Q_EMIT linkReceived(link);
    return true;
}

QStringList AppLinks::linksInArguments(const QStringList& arguments)
{
    static const QRegularExpression withScheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    QStringList links;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == QLatin1String("--settings")) {
            ++i; // its value is a path, never a link
            continue;
        }
        if (argument.startsWith(u'-'))
            continue;
        if (withScheme.match(argument).hasMatch())
            links.append(argument);
    }
    return links;
}

} // namespace tavora::app
