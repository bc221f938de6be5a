// A title page closed while its request is still out: whatever the request ends with later
// (the time bound of a request that hangs, an answer the page cannot read) must not touch the
// page. Run under AddressSanitizer this catches a write into the freed page; without it, the
// event loop still has to run on without a crash.
#include "config/di/di.h"
#include "config/di/locator.h"
#include "core/network/gateway_timeouts.h"
#include "core/network/http_client.h"
#include "core/storage/app_data.h"
#include "core/style/app_styles.h"
#include "features/home/presentation/page/post_details_page/post_details_page.h"
#include "features/home/repositories/main_repository.h"
#include "features/profile/data/user_provider.h"
#include "support/dev_service.h"
#include "support/host_fixture.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

using namespace tavora::di;
using namespace tavora::home;
using namespace tavora::net;
using namespace tavora::profile;
using namespace tavora::storage;
using namespace tavora::style;
using namespace tavora::widgets;

using testsupport::DevService;
using namespace Qt::StringLiterals;

namespace {

// The page's console lines, so the test knows when the failure reached the page's coroutine.
QStringList g_warnings;
QtMessageHandler g_previous = nullptr;

void keepWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtWarningMsg)
        g_warnings.append(text);
    if (g_previous)
        g_previous(type, context, text);
}

bool sawTitleFailure()
{
    for (const QString& line : std::as_const(g_warnings)) {
        if (line.startsWith(u"reading the title failed"_s))
            return true;
    }
    return false;
}

} // namespace

class TitlePageClosingTest : public QObject {
    Q_OBJECT
    std::unique_ptr<DevService> m_service;

private Q_SLOTS:
    void initTestCase()
    {
        m_service = std::make_unique<DevService>(DevService::Config{.decoy = false});
        QVERIFY2(m_service->start(), qPrintable(m_service->errorString()));
        registerAppFonts();
        setupLocator();
        AppData::resetForTests();
        testsupport::selectHost(testsupport::hostCandidate(m_service->host(), u"client-1"_s));
        g_previous = qInstallMessageHandler(keepWarnings);
    }

    void cleanup()
    {
        gatewayTimeouts() = GatewayTimeouts{};
        m_service->clearFaults(); // also lets a hanging request end
        g_warnings.clear();
    }

    void cleanupTestCase()
    {
        qInstallMessageHandler(g_previous);
        if (locator().isRegistered<HttpClient>())
            locator().unregister<HttpClient>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void closedWhileTheTitleIsPending_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("shortBound"); // the request's time bound shortened to 100 ms
        QTest::newRow("request hangs past its time bound") << u"hang"_s << true;
        QTest::newRow("answer of the wrong shape") << uR"(json:{"id":"five"})"_s << false;
    }

    void closedWhileTheTitleIsPending()
    {
        QFETCH(QString, fault);
        QFETCH(bool, shortBound);
        if (shortBound)
            gatewayTimeouts() = GatewayTimeouts{std::chrono::milliseconds(20), 5};
        QVERIFY(m_service->setFault(u"/wp-json/api/v1/data-post/*"_s, fault));

        auto* page = new PostDetailsPage(&locator().get<MainRepository>(), &locator().get<UserProvider>());
        page->resize(1200, 800);
        page->show();
        page->setRouteArgument(1001);
        QVERIFY(page->loading);
        QPointer<PostDetailsPage> watch(page);
        delete page; // closed before any answer: nothing has run the event loop yet
        QVERIFY(!watch);

        // The failure reaches the page's coroutine after the page is gone; the loop runs on.
        QTRY_VERIFY_WITH_TIMEOUT(sawTitleFailure(), 20000);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // A page opened afterwards still loads its title normally.
        m_service->clearFaults();
        gatewayTimeouts() = GatewayTimeouts{};
        PostDetailsPage next(&locator().get<MainRepository>(), &locator().get<UserProvider>());
        QSignalSpy loaded(&next, &PostDetailsPage::detailsLoaded);
        next.setRouteArgument(1001);
        QVERIFY(loaded.wait(20000));
        QVERIFY(next.details);
        QVERIFY(!next.failed);
    }
};

QTEST_MAIN(TitlePageClosingTest)
#include "title_page_closing_test.moc"
