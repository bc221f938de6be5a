#pragma once

#include <QWidget>

// Stands in for a page that is not built yet: says so, in Persian, with its route.
class PlaceholderPage : public QWidget {
    Q_OBJECT
public:
    explicit PlaceholderPage(const QString& path, QWidget* parent = nullptr);
};
