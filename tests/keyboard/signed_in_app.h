#pragma once

// The real window, signed in as a subscriber, against the stand-in service under a home of the
// test's own: what the keyboard and screen-reader road tests start from. (Header only: the
// tests that use it link the widgets library.)

#include "config/di/di.h"
#include "config/di/locator.h"
#include "config/router/app_router.h"
#include "config/router/router.h"
#include "core/network/unauthorized_hook.h"
#include "core/provider/page_provider.h"
#include "core/settings/app_settings.h"
#include "core/storage/app_data.h"
#include "core/style/app_styles.h"
#include "core/utils/user_message.h"
#include "features/authentication/repositories/auth_repository.h"
#include "features/profile/data/user_provider.h"
#include "support/dev_service.h"
#include "support/host_fixture.h"
#include "ui/my_app.h"
#include "widgets/snack_bar.h"

#include <QCoroTask>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace testsupport {

struct SignedInApp {
    QTemporaryDir home;
    std::unique_ptr<DevService> service;
    std::unique_ptr<tavora::shell::MyApp> app;

    // Starts the service, signs in and fills the registry; false (with a warning) on failure.
    bool prepare()
    {
        if (!home.isValid())
            return false;
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
            const QString dir = home.filePath(QString::fromLatin1(name));
            QDir().mkpath(dir);
            qputenv(name, QFile::encodeName(dir));
        }
        QCoreApplication::setApplicationName(QStringLiteral("tavora"));
        QCoreApplication::setOrganizationName(QStringLiteral("tavora"));
        const QString gate = QStringLiteral("keys-gate");
        service = std::make_unique<DevService>(DevService::Config{.gatePass = gate, .decoy = false});
        if (!service->start()) {
            qWarning() << service->errorString();
            return false;
        }
        const tavora::settings::HostCandidate candidate = hostCandidate(service->host(), QStringLiteral("client-2"));
        tavora::settings::setAppSettings(serviceSettings(*service, {candidate}, gate));
        tavora::style::registerAppFonts();
        QApplication::setFont(tavora::style::regular14Style());
        tavora::di::setupLocator();
        tavora::net::setUnauthorizedHandler([] { tavora::routing::nextRoute(QStringLiteral("/register"), {}, true); });
        tavora::app::setUserMessageSink(
            [](const QString& message, const QColor& color) { tavora::widgets::showSnackBar(message, color); });
        selectHost(candidate);
        return QCoro::waitFor(tavora::di::locator().get<tavora::auth::AuthRepository>().login(
            QStringLiteral("demo"), QStringLiteral("demo1234")));
    }

    // Opens the window and waits for the home page and the signed-in user.
    bool openAtHome()
    {
        tavora::di::locator().get<tavora::app::PageProvider>().currentPage = tavora::app::PageNameEnum::home;
        app = std::make_unique<tavora::shell::MyApp>();
        tavora::widgets::installSnackBarHost(app.get());
        app->resize(1280, 800);
        app->show();
        if (!QTest::qWaitForWindowExposed(app.get()))
            return false;
        QApplication::setActiveWindow(app.get());
        return QTest::qWaitFor([&] { return app->router().currentPath() == QStringLiteral("/home"); }, 20000) &&
               QTest::qWaitFor(
                   [] { return tavora::di::locator().get<tavora::profile::UserProvider>().data().has_value(); }, 10000);
    }

    void finish()
    {
        app.reset();
        QCoro::waitFor(tavora::storage::AppData::saveAccessToken(QString()));
    }
};

} // namespace testsupport
