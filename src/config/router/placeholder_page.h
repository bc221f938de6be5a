#pragma once

#include <QWidget>

// Stands in for a page that is not built yet: the shared header bar with its back control,
// and a note, in Persian, with the route. Back closes the page, or, when there is nothing to
// go back to, opens the home page, so that no route is a dead end.
class PlaceholderPage : public QWidget {
    Q_OBJECT
public:
    explicit PlaceholderPage(const QString& path, QWidget* parent = nullptr);

    // What the header bar's back control does.
    static void goBack();
};
