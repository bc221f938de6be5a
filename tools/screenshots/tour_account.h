#pragma once

// The account's pages in the screenshot tour: sign-in, registration, recovery, the profile page
// with each of its sub-pages and the avatar sheet, the plans page and the bookmarks page.

#include "tour_steps.h"

#include <QCoroTask>
#include <QString>

#include <functional>

class QWidget;

struct AccountTour {
    QWidget* root = nullptr;
    TourOptions options;
    std::function<void(const QString& name)> shot;
    std::function<void(const QString& name, const char* why)> missing;
};

// Signs in as the stand-in's demo viewer for the pages that need an account, and puts back the
// token that was stored before.
QCoro::Task<> visitAccountPages(AccountTour tour);
