/*
 * Keeps one process-wide sink and passes messages to it, or logs them when it is empty.
 */
#include "core/utils/user_message.h"

#include <QDebug>

namespace tavora::app {

namespace {
UserMessageSink& installed()
{
    // Built on first use, so callers during static initialisation find it ready.
    static UserMessageSink sink;
    return sink;
}
} // namespace

UserMessageSink setUserMessageSink(UserMessageSink sink)
{
    UserMessageSink previous = std::move(installed());
    installed() = std::move(sink);
    return previous;
}

void showUserMessage(const QString& message, const QColor& color)
{
    if (installed())
        installed()(message, color);
    else
        qInfo().noquote() << "message:" << message;
}

} // namespace tavora::app
