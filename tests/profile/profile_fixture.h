#pragma once

// What the profile tests share: the stand-in service over real TLS with the registry pointed
// at it, sign-in through the account service (the token goes to the real Secret Service), a
// window with the program's router holding the real profile page and stand-ins for where its
// taps lead, and the request log read back.

#include "config/di/di.h"
#include "config/di/locator.h"
#include "config/router/route_page.h"
#include "core/storage/app_data.h"
#include "core/style/app_styles.h"
#include "features/authentication/repositories/auth_repository.h"
#include "features/profile/data/user_provider.h"
#include "features/profile/presentation/page/profile_page.h"
#include "features/profile/repositories/profile_repository.h"
#include "support/dev_service.h"
#include "support/host_fixture.h"
#include "support/router_shell.h"

#include <QCoroTask>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QTest>

namespace profiletest {

using testsupport::DevService;

inline const QString kApi = QStringLiteral("/wp-json/api/v1");

// A page that only remembers the argument it was opened with.
class RecorderPage : public QLabel, public tavora::routing::RouteArgumentReceiver {
public:
    void setRouteArgument(const QVariant& argument) override { received = argument; }
    QVariant received;
};

inline QList<tavora::routing::RouteDefinition> testRoutes()
{
    QList<tavora::routing::RouteDefinition> routes{*tavora::routing::findRoute(QStringLiteral("/profie"))};
    for (const char* path : {"/home", "/register", "/forgot-password", "/buy-plan", "/download-manager"})
        routes.append({QString::fromLatin1(path), false, [] { return new RecorderPage; }});
    return routes;
}

// Starts the stand-in service once and points the registry at it.
inline bool startService(DevService& service)
{
    if (!service.start())
        return false;
    if (!tavora::di::locator().isRegistered<tavora::profile::ProfileRepository>())
        tavora::di::setupLocator();
    tavora::storage::AppData::resetForTests();
    testsupport::selectHost(testsupport::hostCandidate(service.host(), QStringLiteral("client-1")));
    tavora::style::registerAppFonts();
    return true;
}

// Signs in through the account service and fetches the user, as the splash does.
inline bool signIn(const QString& login, const QString& password)
{
    if (!QCoro::waitFor(tavora::di::locator().get<tavora::auth::AuthRepository>().login(login, password)))
        return false;
    return QCoro::waitFor(tavora::di::locator().get<tavora::profile::ProfileRepository>().getInfo()).has_value();
}

struct Shell : testsupport::RouterShell {
    explicit Shell(QSize size = {1280, 800})
        : RouterShell(testRoutes(), size)
    {
        router.replaceAll(QStringLiteral("/home"));
        window.show();
    }

    // Opens the profile page from the side menu (nothing below it) and waits for the user.
    tavora::profile::ProfilePage* openProfile()
    {
        router.replaceAll(QStringLiteral("/profie"));
        auto* page = qobject_cast<tavora::profile::ProfilePage*>(router.currentPage());
        if (!page || !QTest::qWaitForWindowExposed(&window))
            return nullptr;
        if (!QTest::qWaitFor([page] { return !page->loading; }, 10000))
            return nullptr;
        return page;
    }

    QVariant recorded() const
    {
        auto* page = dynamic_cast<RecorderPage*>(router.currentPage());
        return page ? page->received : QVariant();
    }
};

// The targets (path and query as sent) of the requests whose path starts with `prefix`.
inline QStringList targets(DevService& service, const QString& prefix = kApi)
{
    QStringList out;
    const QJsonArray log = service.requests();
    for (const QJsonValue& entry : log) {
        const QJsonObject request = entry.toObject();
        if (request[QStringLiteral("path")].toString().startsWith(prefix))
            out.append(request[QStringLiteral("target")].toString().mid(kApi.size()));
    }
    return out;
}

// The JSON body of the last request to `path`.
inline QJsonObject lastBody(DevService& service, const QString& path)
{
    QJsonObject body;
    const QJsonArray log = service.requests();
    for (const QJsonValue& entry : log) {
        const QJsonObject request = entry.toObject();
        if (request[QStringLiteral("path")].toString() == kApi + path)
            body = QJsonDocument::fromJson(request[QStringLiteral("body")].toString().toUtf8()).object();
    }
    return body;
}

// For review by eye: with TAVORA_PROFILE_SCREENSHOTS=<folder>, saves `widget` there.
inline void saveForReview(QWidget* widget, const QString& name)
{
    const QString folder = qEnvironmentVariable("TAVORA_PROFILE_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    QTest::qWait(1500); // the pictures in sight arrive
    widget->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

} // namespace profiletest
