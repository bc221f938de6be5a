#pragma once

#include <QString>
#include <QWidget>

#include <functional>

namespace tavora::widgets {

// What a page shows in place of content it could not read: a short Persian message centred
// over a yellow "تلاش دوباره" button that calls `onRetry`. The message label is named
// "errorMessage" (tests look it up).
QWidget* retryNotice(const QString& message, std::function<void()> onRetry, QWidget* parent = nullptr);

// The message most pages use.
QString readFailedText();

} // namespace tavora::widgets
