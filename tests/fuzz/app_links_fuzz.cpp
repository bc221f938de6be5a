// Application links from arbitrary bytes: the command line's arguments and the links a second
// launch hands over, through the program's one stream of links.
//
// Properties: a link reaches the stream only when it is a valid "tavora" address of at most
// AppLinks::maxLength characters without control characters; a refused link leaves one console
// line that names its scheme and length only (a link's query may carry an order or a token);
// options are never taken for links.

#include "core/utils/app_links.h"
#include "fuzz_target.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

using namespace tavora::app;

namespace {

QStringList logged;

void keepMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    logged.append(message);
}

bool hasControlCharacter(const QString& text)
{
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return true;
    }
    return false;
}

void checkOffer(const QString& link)
{
    static const QRegularExpression refusal(QStringLiteral(
        "^dropped an application link: scheme ([A-Za-z][A-Za-z0-9+.-]{0,31}|\\(none\\)), \\d+ characters$"));
    logged.clear();
    int received = 0;
    const QMetaObject::Connection connection = QObject::connect(&AppLinks::instance(), &AppLinks::linkReceived,
                                                                [&](const QString& got) {
                                                                    FUZZ_CHECK(got == link);
                                                                    ++received;
                                                                });
    const QtMessageHandler previous = qInstallMessageHandler(keepMessage);
    const bool taken = AppLinks::instance().offer(link);
    qInstallMessageHandler(previous);
    QObject::disconnect(connection);

    FUZZ_CHECK(taken == AppLinks::isAcceptable(link));
    if (taken) {
        FUZZ_CHECK(received == 1 && logged.isEmpty());
        FUZZ_CHECK(!link.isEmpty() && link.size() <= AppLinks::maxLength && !hasControlCharacter(link));
        const QUrl url(link, QUrl::StrictMode);
        FUZZ_CHECK(url.isValid() && url.scheme().compare(AppLinks::scheme, Qt::CaseInsensitive) == 0);
    } else {
        FUZZ_CHECK(received == 0 && logged.size() == 1);
        const QRegularExpressionMatch line = refusal.match(logged.front());
        FUZZ_CHECK(line.hasMatch());
        // The scheme named is the link's own, up to its first colon: nothing of a path or a query.
        const QString scheme = line.captured(1);
        FUZZ_CHECK(scheme == QLatin1String("(none)") || link.startsWith(scheme + u':'));
    }
}

} // namespace

TAVORA_FUZZ_TARGET(app_links)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    // The whole input as one link (a second launch's message), then as a command line.
    checkOffer(text);

    QStringList arguments{QStringLiteral("tavora")};
    arguments += text.split(u'\n');
    const QStringList links = AppLinks::linksInArguments(arguments);
    for (const QString& link : links) {
        FUZZ_CHECK(!link.startsWith(u'-') && arguments.contains(link));
        checkOffer(link);
    }
    return 0;
}
