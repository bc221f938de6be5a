#pragma once

#include <QList>
#include <QString>

#include <functional>

class QWidget;

namespace tavora::routing {

// One path of the program: the page it opens and whether that page covers the whole
// window (below the title bar) or sits inside the side-menu frame.
struct RouteDefinition {
    QString path;
    bool fullWindow = false;
    std::function<QWidget*()> createPage;
};

// The 23 paths, full-window routes first. "/profie" is spelt so on purpose: links and
// callers use that spelling.
const QList<RouteDefinition>& routeTable();
const RouteDefinition* findRoute(const QString& path);

} // namespace tavora::routing
