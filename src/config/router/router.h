#pragma once

#include <QCoroTask>
#include <QString>
#include <QVariant>

class QWidget;

namespace tavora::routing {

// Navigation. Both operations act on the program's one router, whichever page calls them,
// so code without a page of its own (the gateway) can navigate too.
//
// With `isClearBackRoutes` the whole history is replaced by the page at `path`, no argument
// is passed and the task completes at once. Otherwise the page is pushed with `arguments`
// and the task completes, with the value the page was closed with, when it is closed.
QCoro::Task<QVariant> nextRoute(const QString& path, const QVariant& arguments = {}, bool isClearBackRoutes = false);

// Closes the top page with no value.
void backRoute();

// Closes the top page with `value`; the caller waiting on `nextRoute` receives it.
void backRouteWithValue(const QVariant& value);

// The path of the page on top ("" before the router exists).
QString currentRoute();

} // namespace tavora::routing
