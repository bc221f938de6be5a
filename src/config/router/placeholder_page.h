#pragma once

#include <QWidget>

namespace tavora::app {
class PageProvider;
}

namespace tavora::routing {

// Stands in for a page that is not built yet: the shared header bar with its back control,
// and a note, in Persian, with the route. Back closes the page, or, when there is nothing to
// go back to, opens the home page, so that no route is a dead end.
class PlaceholderPage : public QWidget {
    Q_OBJECT
public:
    // Going home makes the home item `pages`' current one (when there is a `pages`).
    PlaceholderPage(const QString& path, app::PageProvider* pages, QWidget* parent = nullptr);

    // What the header bar's back control does.
    void goBack();

private:
    app::PageProvider* m_pages;
};

} // namespace tavora::routing
