#pragma once

// The waiting and picture-taking that every stop of the screenshot tour needs.

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <chrono>
#include <functional>

struct TourOptions {
    QString outDir;
    std::chrono::milliseconds settle{4000};           // fixed wait on every page
    std::chrono::milliseconds picturesTimeout{20000}; // then at most this long for pictures
};

// Polls `condition` every 100 ms; false when it is still false after `timeout`.
QCoro::Task<bool> waitUntil(std::function<bool()> condition, std::chrono::milliseconds timeout);

// The visible network pictures of `window` (raster and vector) still on their way.
int picturesLoading(const QWidget* window);

// Waits the settle time, then until the visible pictures have arrived (or failed).
QCoro::Task<> settle(QWidget* window, TourOptions options);

// Draws `window` with, over it, the dialogs that it owns, as they sit on the screen.
QImage grabWithDialogs(QWidget* window);

// Saves a picture of `window` as `<outDir>/<name>.png`; false (and a console line) on failure.
bool saveShot(QWidget* window, const TourOptions& options, const QString& name);
