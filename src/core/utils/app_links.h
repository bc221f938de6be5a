#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace tavora::app {

// The program's stream of application links ("tavora://payment?status=ok&order=7"): links
// handed over by a second launch (see SingleInstance) or given on the command line. Pages
// that wait for one (the plans page waits for the payment's result) connect to
// `linkReceived` while they are open.
//
// Only links with the scheme "tavora", at most `maxLength` characters long and without
// control characters get through; anything else is dropped with one console line that names
// the scheme and the length only (a link's query may carry an order or a token).
class AppLinks : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype maxLength = 2048;
    static inline const QString scheme = QStringLiteral("tavora");

    // The one stream of the process.
    static AppLinks& instance();

    // True when `link` may enter the stream.
    [[nodiscard]] static bool isAcceptable(const QString& link);

    // Puts `link` on the stream when it is acceptable; false (and one console line) when not.
    bool offer(const QString& link);

    // The arguments of a command line that look like links (they have a URI scheme); options
    // and the value of "--settings" are left out. The stream decides which ones it takes.
    [[nodiscard]] static QStringList linksInArguments(const QStringList& arguments);

Q_SIGNALS:
    void linkReceived(const QString& link);

private:
    AppLinks() = default;
};

} // namespace tavora::app
