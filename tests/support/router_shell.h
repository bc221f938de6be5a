#pragma once

// A router laid out like the main window's, over the routes a test gives: full-window pages
// go in `root`, frame pages in `frameStack` inside `frame`. It is the app's router while it
// lives. (Header only: the tests that use it link the widgets library.)

#include "config/router/app_router.h"
#include "config/router/route_table.h"

#include <QSize>
#include <QStackedWidget>
#include <QWidget>

namespace testsupport {

struct RouterShell {
    QWidget window;
    QStackedWidget* root = new QStackedWidget(&window);
    QWidget* frame = new QWidget(root);
    QStackedWidget* frameStack = new QStackedWidget(frame);
    tavora::routing::AppRouter router;

    RouterShell(QList<tavora::routing::RouteDefinition> routes, QSize size)
        : router(root, frame, frameStack, std::move(routes))
    {
        root->addWidget(frame);
        window.resize(size);
        root->resize(size);
        frameStack->resize(size);
        tavora::routing::AppRouter::setInstance(&router);
    }
    ~RouterShell() { tavora::routing::AppRouter::setInstance(nullptr); }
    RouterShell(const RouterShell&) = delete;
    RouterShell& operator=(const RouterShell&) = delete;
};

} // namespace testsupport
