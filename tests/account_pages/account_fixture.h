#pragma once

// What the account page tests share: the stand-in service over real TLS with its own data
// folder (a test drops a JSON answer there to shape one endpoint), the registry pointed at
// it as the splash leaves it, a signed-in viewer, and the requests the service received.

#include "config/di/locator.h"
#include "core/style/app_styles.h"
#include "features/authentication/repositories/auth_repository.h"
#include "services/service_fixture.h"
#include "support/host_fixture.h"

#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace accounttest {

using servicetest::DevService;

inline const QString kApi = QStringLiteral("/wp-json/api/v1");

class AccountService {
public:
    AccountService()
    {
        tavora::style::registerAppFonts();
        DevService::Config config;
        config.decoy = false;
        config.dataDir = m_data.path();
        m_service = std::make_unique<DevService>(config);
        if (!m_data.isValid() || !m_service->start())
            qFatal("the stand-in service did not start: %s", qPrintable(m_service->errorString()));
        tavora::di::setupLocator();
        // A refused token only counts here; there is no router to open the sign-in page.
        tavora::net::setUnauthorizedHandler([] {});
        testsupport::selectHost(testsupport::hostCandidate(m_service->host(), QStringLiteral("client-1")));
    }

    DevService& service() { return *m_service; }

    // Signs in with the service and keeps its token in the Secret Service, as the sign-in page
    // does.
    bool signIn(const QString& login, const QString& password)
    {
        return servicetest::wait(tavora::di::locator().get<tavora::auth::AuthRepository>().login(login, password));
    }

    // Answers `path` (after "/wp-json/api/v1/") with `json` until removed.
    void answerWith(const QString& path, const QByteArray& json)
    {
        QFile file(QDir(m_data.path()).filePath(fileFor(path)));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(json) != json.size())
            qFatal("cannot write the answer for %s", qPrintable(path));
    }
    void removeAnswer(const QString& path) { QFile::remove(QDir(m_data.path()).filePath(fileFor(path))); }

    // The requests received for an endpoint ("/watch-list"), oldest first.
    QList<QJsonObject> received(const QString& path) { return servicetest::received(*m_service, kApi + path); }

    // Waits (at most ten seconds) until `count` requests for the endpoint have arrived.
    bool waitForRequests(const QString& path, int count)
    {
        for (int i = 0; i < 200; ++i) {
            if (received(path).size() >= count)
                return true;
            QTest::qWait(50);
        }
        return false;
    }

private:
    static QString fileFor(QString path)
    {
        path.replace(u'/', u'_');
        return path + QStringLiteral(".json");
    }

    QTemporaryDir m_data;
    std::unique_ptr<DevService> m_service;
};

// Saves a picture of `page` on the window's background when TAVORA_SCREENSHOT_DIR is set, to
// look at the layout by eye.
inline void saveScreenshot(QWidget& page, const QString& name)
{
    const QString dir = qEnvironmentVariable("TAVORA_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    QTest::qWait(300); // pending layouts and pictures settle (only when pictures are asked for)
    QPixmap picture(page.size());
    picture.fill(tavora::style::AppColors::black12);
    page.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    picture.save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

// The JSON body of a request the service received.
inline QJsonObject bodyOf(const QJsonObject& request)
{
    return QJsonDocument::fromJson(request[QStringLiteral("body")].toString().toUtf8()).object();
}

} // namespace accounttest
