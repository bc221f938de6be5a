// The fault matrix: every way the service can fail us that we know of, one row each, driven
// through the real gateway and picture loader against the stand-in service over TLS. Each row
// names what the viewer must get and the console line that says why:
//   - the home feed's retry notice (its Persian message and "تلاش دوباره"), which then loads
//     the feed once the service mends, for answers that cannot be read;
//   - the home feed's empty page (no message: the feed's rule for a service failure), for
//     failures of the connection, the certificates or the status;
//   - the fallback picture, for pictures that cannot be shown.
// While a row runs, a 10 ms timer on the UI thread checks that the thread is never held up
// for more than 50 ms ($TAVORA_UI_STALL_MS changes the bound for slow machines).

#include "config/di/locator.h"
#include "core/network/gateway_timeouts.h"
#include "features/home/presentation/page/home_page.h"
#include "features/home/repositories/main_repository.h"
#include "features/profile/repositories/profile_repository.h"
#include "gateway/message_capture.h"
#include "services/service_fixture.h"
#include "ui_watchdog.h"
#include "widgets/image_views.h"
#include "widgets/photo_widget.h"
#include "widgets/retry_notice.h"

#include <QAbstractButton>
#include <QLabel>
#include <QSignalSpy>

#include <memory>

using namespace tavora::app;
using namespace tavora::di;
using namespace tavora::home;
using namespace tavora::net;
using namespace tavora::profile;
using namespace tavora::storage;
using namespace tavora::widgets;

using namespace servicetest;
using faultmatrix::UiWatchdog;

namespace {

const QString kFeed = QStringLiteral("/wp-json/api/v1/p/windows/index");
const QString kGoodFeed = QStringLiteral(R"(json:[{"title":"بخش","type":"category","posts":[]}])");

enum class Target { feed, picture };
enum class Setup { fault, wrongServerCertificate, noClientCertificate, rejectedClientCertificate };
enum class Result { retryNotice, emptyFeed, fallbackPicture };

struct Row {
    const char* name;
    Target target;
    Setup setup;
    QString fault; // the stand-in's answer for the row's path (Setup::fault)
    Result result;
    QString console; // a piece of the console line that tells why
};

QString nested(int depth)
{
    return QString(depth, QLatin1Char('[')) + QString(depth, QLatin1Char(']'));
}

const QList<Row>& rows()
{
    static const QList<Row> table = {
        {"never answers", Target::feed, Setup::fault, QStringLiteral("hang"), Result::emptyFeed,
         QStringLiteral("ERROR [null] => DATA: null")},
        {"reset in mid-body", Target::feed, Setup::fault, QStringLiteral("reset:4096"), Result::emptyFeed,
         QStringLiteral("ERROR [")},
        {"500 with an HTML body", Target::feed, Setup::fault, QStringLiteral("html:500"), Result::emptyFeed,
         QStringLiteral("ERROR [500] => DATA: <!DOCTYPE html>")},
        {"200 with HTML", Target::feed, Setup::fault, QStringLiteral("html"), Result::retryNotice,
         QStringLiteral("Feed could not be loaded")},
        {"wrong JSON types", Target::feed, Setup::fault,
         QStringLiteral(R"(json:[{"title":7,"type":["category"],"posts":"none"}])"), Result::retryNotice,
         QStringLiteral("Feed could not be loaded")},
        {"50,000-deep JSON", Target::feed, Setup::fault, QStringLiteral("answer:200:") + nested(50000),
         Result::retryNotice, QStringLiteral("nested deeper than 64 levels")},
        {"body over the cap", Target::feed, Setup::fault, QStringLiteral("huge-chunked:100000000"), Result::retryNotice,
         QStringLiteral("larger than 8388608 bytes")},
        {"body just under the cap", Target::feed, Setup::fault, QStringLiteral("huge:8000000"), Result::retryNotice,
         QStringLiteral("Feed could not be loaded")},
        {"picture that is HTML", Target::picture, Setup::fault, QStringLiteral("html"), Result::fallbackPicture,
         QStringLiteral("Server returned HTML instead of image!")},
        {"20,000 x 20,000 PNG", Target::picture, Setup::fault, QStringLiteral("png:20000x20000"),
         Result::fallbackPicture, QStringLiteral("Image is too large: 20000x20000")},
        {"wrong server certificate (feed)",
         Target::feed,
         Setup::wrongServerCertificate,
         {},
         Result::emptyFeed,
         QStringLiteral("ERROR [null] => DATA: null")},
        {"wrong server certificate (picture)",
         Target::picture,
         Setup::wrongServerCertificate,
         {},
         Result::fallbackPicture,
         QStringLiteral("picture ")},
        {"missing client certificate (feed)",
         Target::feed,
         Setup::noClientCertificate,
         {},
         Result::emptyFeed,
         QStringLiteral("ERROR [null] => DATA: null")},
        {"missing client certificate (picture)",
         Target::picture,
         Setup::noClientCertificate,
         {},
         Result::fallbackPicture,
         QStringLiteral("picture ")},
        {"client certificate the service refuses",
         Target::feed,
         Setup::rejectedClientCertificate,
         {},
         Result::emptyFeed,
         QStringLiteral("ERROR [null] => DATA: null")},
    };
    return table;
}

QString visibleErrorMessage(const QWidget& page)
{
    for (const QLabel* label : page.findChildren<QLabel*>(QStringLiteral("errorMessage")))
        if (label->isVisible())
            return label->text();
    return {};
}

QAbstractButton* visibleRetry(const QWidget& page)
{
    for (QAbstractButton* button : page.findChildren<QAbstractButton*>())
        if (button->isVisible() && button->text() == QStringLiteral("تلاش دوباره"))
            return button;
    return nullptr;
}

// The certificate material a row's client holds.
struct Material {
    QString chain, key, ca;
};

Material materialFor(Setup setup)
{
    using testsupport::readPem;
    const auto pem = [](const char* name) { return QString::fromUtf8(readPem(QString::fromLatin1(name))); };
    switch (setup) {
    case Setup::wrongServerCertificate: // our client, but trusting only a CA that did not sign the server
        return {pem("client-1.pem") + pem("client-1.key"), pem("client-1.key"), pem("foreign-ca.pem")};
    case Setup::noClientCertificate:
        return {{}, {}, pem("ca.pem")};
    case Setup::rejectedClientCertificate: // signed by a CA the service does not accept
        return {pem("foreign-client.pem") + pem("foreign-client.key"), pem("foreign-client.key"), pem("ca.pem")};
    case Setup::fault:
        break;
    }
    return {pem("client-1.pem") + pem("client-1.key"), pem("client-1.key"), pem("ca.pem")};
}

} // namespace

class FaultMatrixTest : public QObject {
    Q_OBJECT
    std::unique_ptr<DevService> m_service;
    int m_pictureRow = 0;

    void useMaterial(const Material& m)
    {
        hostSelection() = HostSelection{m_service->host(), m.chain, m.key, m.ca};
        if (locator().isRegistered<HttpClient>())
            locator().unregister<HttpClient>();
        registerHttpIn(locator(), m.chain, m.key, m.ca);
    }

private Q_SLOTS:
    void initTestCase()
    {
        DevService::Config config;
        config.decoy = false;
        m_service = std::make_unique<DevService>(config);
        QVERIFY2(m_service->start(), qPrintable(m_service->errorString()));
        setupLocator();
        AppData::resetForTests();
        // A gateway "second" of 100 ms: the 30-second receive time-out ends in 3 s.
        gatewayTimeouts().second = std::chrono::milliseconds(100);
    }

    void init()
    {
        m_service->clearFaults();
        useMaterial(materialFor(Setup::fault));
    }

    void cleanupTestCase()
    {
        gatewayTimeouts() = GatewayTimeouts{};
        locator().unregister<HttpClient>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void matrix_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < rows().size(); ++i)
            QTest::newRow(rows()[i].name) << i;
    }

    void matrix()
    {
        QFETCH(int, index);
        const Row& row = rows()[index];
        const QString picturePath = QStringLiteral("/images/fault-matrix-%1-%2.jpg").arg(index).arg(++m_pictureRow);
        if (row.setup == Setup::fault)
            QVERIFY(m_service->setFault(row.target == Target::feed ? kFeed : picturePath, row.fault));
        else
            useMaterial(materialFor(row.setup));

        gatewaytest::MessageCapture console;
        UiWatchdog watchdog;
        qint64 stall = 0;
        if (row.target == Target::picture) {
            std::unique_ptr<NetworkImageView> view(
                ImageWidget::imageNetwork(m_service->baseUrl() + picturePath, 150, BoxFit::cover, 225));
            view->show();
            watchdog.start();
            QTRY_VERIFY_WITH_TIMEOUT(view->state() != NetworkImageView::State::loading, 20000);
            stall = watchdog.stop();
            QCOMPARE(view->state(), NetworkImageView::State::failed); // the fallback box
        } else {
            HomePage page(FeedSources{locator().get<MainRepository>(), locator().get<ProfileRepository>()});
            QSignalSpy loaded(&page, &FeedPage::loaded);
            page.resize(1050, 634);
            page.show();
            // The first paint of a new page is the page's cost, not the row's.
            QVERIFY(QTest::qWaitForWindowExposed(&page));
            watchdog.start();
            // A failure found before any wait (a client without a certificate) ends the load
            // inside the constructor.
            if (page.loading)
                QVERIFY(loaded.wait(20000));
            stall = watchdog.stop();
            if (row.result == Result::retryNotice) {
                QVERIFY(page.showsError());
                QCOMPARE(visibleErrorMessage(page), readFailedText());
                QAbstractButton* retry = visibleRetry(page);
                QVERIFY(retry);
                // The service mends: the retry shows the feed.
                QVERIFY(m_service->setFault(kFeed, kGoodFeed));
                loaded.clear();
                watchdog.start();
                retry->click();
                QVERIFY(loaded.wait(20000));
                stall = std::max(stall, watchdog.stop());
                QVERIFY(!page.showsError());
                QCOMPARE(page.sections.size(), 1);
            } else {
                QVERIFY(!page.showsError());
                QVERIFY(page.sections.isEmpty());
                QVERIFY(visibleErrorMessage(page).isEmpty());
            }
        }
        QVERIFY2(console.contains(row.console),
                 qPrintable(QStringLiteral("no console line with \"%1\" in:\n%2").arg(row.console, console.all())));
        QVERIFY2(
            stall <= UiWatchdog::boundMs(),
            qPrintable(
                QStringLiteral("the UI thread stalled for %1 ms (bound %2 ms)").arg(stall).arg(UiWatchdog::boundMs())));
    }
};

QTEST_MAIN(FaultMatrixTest)
#include "fault_matrix_test.moc"
