#pragma once

#include <QColor>
#include <QString>

#include <functional>

namespace tavora::app {

// How the service classes tell the viewer something (a refused sign-in, a rejected discount
// code) without knowing about widgets: the window installs a sink that shows a snackbar. With
// no sink installed the message goes to the console.
using UserMessageSink = std::function<void(const QString& message, const QColor& color)>;

// Installs the sink (an empty function removes it); returns the previous one.
UserMessageSink setUserMessageSink(UserMessageSink sink);
// Hands `message` on `color` to the installed sink.
void showUserMessage(const QString& message, const QColor& color);

} // namespace tavora::app
