#pragma once

// What the listing-page tests share: the stand-in service over real TLS with the registry
// pointed at it, a window with the program's router in which the page under test is opened
// by its route, stand-in pages that record where a tap led, and the request log read back.

#include "config/di/di.h"
#include "config/di/locator.h"
#include "config/router/app_router.h"
#include "config/router/route_page.h"
#include "core/storage/app_data.h"
#include "core/style/app_styles.h"
#include "features/home/presentation/page/grid_listing_page.h"
#include "features/home/repositories/main_repository.h"
#include "support/dev_service.h"
#include "support/host_fixture.h"
#include "support/router_shell.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QStackedWidget>
#include <QTest>

#include <memory>

namespace peopletest {

using testsupport::DevService;

inline const QString kApi = QStringLiteral("/wp-json/api/v1");

// A page that only remembers the argument it was opened with.
class RecorderPage : public QLabel, public tavora::routing::RouteArgumentReceiver {
public:
    void setRouteArgument(const QVariant& argument) override { received = argument; }
    QVariant received;
};

// The page under test at its real route, stand-ins for where its taps lead, and "/home" below
// it so that closing the page has somewhere to go back to.
inline QList<tavora::routing::RouteDefinition> testRoutes()
{
    QList<tavora::routing::RouteDefinition> routes;
    for (const char* path :
         {"/see-all-actors", "/see-all-directors", "/see-all-collection", "/see-all-mazmon", "/see-all-trales"})
        routes.append(*tavora::routing::findRoute(QString::fromLatin1(path)));
    for (const char* path : {"/home", "/see-all", "/actor-details", "/movie-details"})
        routes.append({QString::fromLatin1(path), false, [] { return new RecorderPage; }});
    return routes;
}

struct Shell : testsupport::RouterShell {
    explicit Shell(QSize size = {1280, 800})
        : RouterShell(testRoutes(), size)
    {
        router.replaceAll(QStringLiteral("/home"));
        window.show();
    }

    // Opens `path` with `argument` and waits for its first answer.
    template <class Page> Page* open(const QString& path, const QVariant& argument)
    {
        router.push(path, argument);
        auto* page = qobject_cast<Page*>(router.currentPage());
        if (!page)
            return nullptr;
        page->resize(frameStack->size());
        if (!QTest::qWaitForWindowExposed(&window))
            return nullptr;
        if (!QTest::qWaitFor([page] { return !page->loading && page->page > 0; }, 10000))
            return nullptr;
        return page;
    }

    QString currentPath() const { return router.currentPath(); }
    QVariant recorded() const
    {
        auto* page = dynamic_cast<RecorderPage*>(router.currentPage());
        return page ? page->received : QVariant();
    }
};

// Starts the stand-in service once and points the registry at it.
inline bool startService(DevService& service)
{
    if (!service.start())
        return false;
    if (!tavora::di::locator().isRegistered<tavora::home::MainRepository>())
        tavora::di::setupLocator();
    tavora::storage::AppData::resetForTests();
    testsupport::selectHost(testsupport::hostCandidate(service.host(), QStringLiteral("client-1")));
    tavora::style::registerAppFonts();
    return true;
}

// The targets (path and query as sent) of the requests whose path starts with `prefix`.
inline QStringList targets(DevService& service, const QString& prefix)
{
    QStringList out;
    const QJsonArray log = service.requests();
    for (const QJsonValue& entry : log) {
        const QJsonObject request = entry.toObject();
        if (request[QStringLiteral("path")].toString().startsWith(prefix))
            out.append(request[QStringLiteral("target")].toString());
    }
    return out;
}

// A section record as the home feed passes it.
inline tavora::home::IndexModel sectionTitled(const QString& title, const QString& type = QString())
{
    tavora::home::IndexModel section;
    section.title = title;
    if (!type.isEmpty())
        section.type = type;
    return section;
}

// Clicks the middle of `area` (viewport coordinates) in the page's grid.
inline void clickInGrid(tavora::home::GridListingPage* page, const QRect& area)
{
    QTest::mouseClick(page->grid()->viewport(), Qt::LeftButton, {}, area.center());
}

// For review by eye: with TAVORA_PEOPLE_SCREENSHOTS=<folder>, saves `widget` there.
inline void saveForReview(QWidget* widget, const QString& name)
{
    const QString folder = qEnvironmentVariable("TAVORA_PEOPLE_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    QTest::qWait(1500); // the pictures in sight arrive
    widget->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

} // namespace peopletest
