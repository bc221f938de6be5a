#pragma once

// What the listing tests share: the stand-in service with a registry that talks to it, the
// post-list requests it received, and a saved picture of a page when TAVORA_SCREENSHOT_DIR is
// set (to look at the layout by eye).

#include "core/style/app_styles.h"
#include "services/service_fixture.h"
#include "support/host_fixture.h"

#include <QDir>
#include <QSignalSpy>
#include <QWidget>

namespace listingtest {

using servicetest::DevService;

inline const QString kPosts = QStringLiteral("/wp-json/api/v1/get-posts");

// The queries of the post-list requests received so far, without the leading "?page=N&per_page=30"
// checked separately: each entry is the whole query as sent on the wire.
inline QStringList postQueries(DevService& service)
{
    QStringList out;
    for (const QJsonObject& request : servicetest::received(service, kPosts)) {
        const QString target = request[QStringLiteral("target")].toString();
        out << target.mid(target.indexOf(u'?') + 1);
    }
    return out;
}

// Starts the service once per test program and points the registry at it.
inline std::unique_ptr<DevService> startService()
{
    tavora::style::registerAppFonts();
    DevService::Config config;
    config.decoy = false;
    auto service = std::make_unique<DevService>(config);
    if (!service->start())
        qFatal("the stand-in service did not start: %s", qPrintable(service->errorString()));
    tavora::di::setupLocator();
    // A refused token only counts here; there is no router to open the sign-in page.
    tavora::net::setUnauthorizedHandler([] {});
    // Selected as the splash does, so that pictures load over the same certificate.
    testsupport::selectHost(testsupport::hostCandidate(service->host(), QStringLiteral("client-1")));
    return service;
}

// Waits until `count` further post requests have been received (or five seconds passed).
inline bool waitForPostRequests(DevService& service, int count)
{
    for (int i = 0; i < 100; ++i) {
        if (postQueries(service).size() >= count)
            return true;
        QTest::qWait(50);
    }
    return false;
}

inline void saveScreenshot(QWidget& page, const QString& name)
{
    const QString dir = qEnvironmentVariable("TAVORA_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    // On the window's background, as inside the program's frame.
    QPixmap picture(page.size());
    picture.fill(tavora::style::AppColors::black12);
    page.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    picture.save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

} // namespace listingtest
