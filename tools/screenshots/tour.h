#pragma once

#include "tour_steps.h"

namespace tavora::shell {
class MyApp;
}

// Visits every page of the client in the running main window and saves a picture of each
// into `options.outDir`: the home page and its daily-pick dialogs, the listings behind each
// kind of home section, the people, collections, themes and blog lists, a title with its
// links page, a person, the update notice, and the side menu's pages. Returns the process
// exit code: 0 when every picture was saved, 1 otherwise.
QCoro::Task<int> runTour(tavora::shell::MyApp* root, TourOptions options);
