#pragma once

// What the sign-in page tests share: the stand-in service over real TLS with the registry
// pointed at it, the real Secret Service for the token, a window with the program's router
// holding the two sign-in pages at their real routes (and a stand-in home page), snackbars
// read back from their queue, and the service's request log.

#include "config/di/di.h"
#include "config/di/locator.h"
#include "config/router/route_page.h"
#include "core/provider/page_provider.h"
#include "core/storage/app_data.h"
#include "core/style/app_styles.h"
#include "core/utils/snack_bar_queue.h"
#include "core/utils/user_message.h"
#include "features/authentication/presentation/page/forgot_password_page.h"
#include "features/authentication/presentation/page/register_page.h"
#include "services/service_fixture.h"
#include "support/dev_service.h"
#include "support/host_fixture.h"
#include "support/router_shell.h"
#include "widgets/snack_bar.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QTest>

namespace authtest {

using servicetest::wait;
using testsupport::DevService;

inline const QString kApi = QStringLiteral("/wp-json/api/v1");

inline tavora::app::PageProvider& pages()
{
    return tavora::di::locator().get<tavora::app::PageProvider>();
}

// The side menu's current item, by name ("PageNameEnum.profile").
inline QString currentPage()
{
    return toString(pages().currentPage);
}

// Starts the stand-in service once, points the registry at it and shows the service classes'
// messages as snackbars, as the window does.
inline bool startService(DevService& service)
{
    if (!service.start())
        return false;
    if (!tavora::di::locator().isRegistered<tavora::app::PageProvider>())
        tavora::di::setupLocator();
    tavora::storage::AppData::resetForTests();
    testsupport::selectHost(testsupport::hostCandidate(service.host(), QStringLiteral("client-1")));
    tavora::style::registerAppFonts();
    tavora::app::setUserMessageSink(
        [](const QString& message, const QColor& color) { tavora::widgets::showSnackBar(message, color); });
    return true;
}

// The sign-in pages at their real routes over a stand-in home page.
inline QList<tavora::routing::RouteDefinition> testRoutes()
{
    QList<tavora::routing::RouteDefinition> routes{*tavora::routing::findRoute(QStringLiteral("/register")),
                                                   *tavora::routing::findRoute(QStringLiteral("/forgot-password"))};
    routes.append({QStringLiteral("/home"), false, [] { return new QLabel(QStringLiteral("home")); }});
    return routes;
}

// A window whose history is "/home" with "/register" pushed on it, so that a cleared history
// shows.
struct Shell : testsupport::RouterShell {
    Shell()
        : RouterShell(testRoutes(), QSize(1280, 800))
    {
        tavora::widgets::snackBarQueue().clear();
        pages().currentPage = tavora::app::PageNameEnum::home;
        router.replaceAll(QStringLiteral("/home"));
        router.push(QStringLiteral("/register"), {});
        window.show();
    }

    tavora::auth::RegisterPage* registerPage() const
    {
        return qobject_cast<tavora::auth::RegisterPage*>(router.currentPage());
    }
    tavora::auth::ForgotPasswordPage* forgotPage() const
    {
        return qobject_cast<tavora::auth::ForgotPasswordPage*>(router.currentPage());
    }
    QString path() const { return router.currentPath(); }
};

// The requests the service received whose path is `path` (after the API prefix).
inline QList<QJsonObject> received(DevService& service, const QString& path)
{
    return servicetest::received(service, kApi + path);
}

inline QJsonObject lastBodyOf(DevService& service, const QString& path)
{
    const QList<QJsonObject> requests = received(service, path);
    if (requests.isEmpty())
        return {};
    return QJsonDocument::fromJson(requests.last()[QStringLiteral("body")].toString().toUtf8()).object();
}

inline QString storedToken()
{
    return wait(tavora::storage::AppData::getAccessToken());
}

inline void storeToken(const QString& token)
{
    wait(tavora::storage::AppData::saveAccessToken(token));
}

} // namespace authtest
