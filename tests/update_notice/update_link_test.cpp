// The update notice's buttons hand their address to the desktop only as a web address: a
// "file:" link from the service never reaches the desktop's handler, a web link does.
#include "config/di/di.h"
#include "config/di/locator.h"
#include "core/network/http_client.h"
#include "core/storage/app_data.h"
#include "core/style/app_styles.h"
#include "features/home/presentation/page/update_page.h"
#include "features/home/repositories/main_repository.h"
#include "support/dev_service.h"
#include "support/host_fixture.h"
#include "widgets/button.h"

#include <QDesktopServices>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

using namespace tavora::di;
using namespace tavora::home;
using namespace tavora::net;
using namespace tavora::storage;
using namespace tavora::style;
using namespace tavora::widgets;

using testsupport::DevService;
using namespace Qt::StringLiterals;

namespace {

// What the desktop was asked to open.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public Q_SLOTS:
    void open(const QUrl& url) { opened.append(url); }
};

} // namespace

class UpdateLinkTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_fixtures;
    // Serves the fixture folder over the network. It is created only after the fixture file has
    // been written and lives as long as the test object, because the page fetches its record from
    // this host.
    std::unique_ptr<DevService> m_service;

private Q_SLOTS:
    void initTestCase()
    {
        QFile file(m_fixtures.filePath(u"p_windows_app-update.json"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        using Json = nlohmann::ordered_json;
        // nlohmann reads a braced list of pairs that each start with a string as an object, and
        // other lists as arrays. So each innermost group becomes one button object, and "buttons"
        // becomes an array of three of them, in the order in which the test later clicks them.
        const Json notice = {{"title", "t"},
                             {"buttons",
                              {{{"label", "file"}, {"link", "file:///etc/passwd"}},
                               {{"label", "own scheme"}, {"link", "tavora-evil:run"}},
                               {{"label", "web"}, {"link", "https://example.org/download"}}}}};
        file.write(QByteArray::fromStdString(notice.dump()));
        file.close();
        m_service = std::make_unique<DevService>(DevService::Config{.dataDir = m_fixtures.path(), .decoy = false});
        QVERIFY2(m_service->start(), qPrintable(m_service->errorString()));
        registerAppFonts();
        setupLocator();
        AppData::resetForTests();
        testsupport::selectHost(testsupport::hostCandidate(m_service->host(), u"client-1"_s));
    }

    void cleanupTestCase()
    {
        if (locator().isRegistered<HttpClient>())
            locator().unregister<HttpClient>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void onlyWebLinksReachTheDesktop()
    {
        UrlRecorder recorder;
        // While these handlers are set, QDesktopServices calls the recorder's slot by name instead
        // of starting a real program. The two unwanted schemes are registered as well, so that an
        // address let through would show up in the recorder and an empty list means that nothing
        // was handed over.
        for (const QString& scheme : {u"file"_s, u"tavora-evil"_s, u"https"_s})
            QDesktopServices::setUrlHandler(scheme, &recorder, "open");
        UpdatePage page(locator().get<MainRepository>());
        QSignalSpy loaded(&page, &UpdatePage::loaded);
        page.resize(1200, 700);
        page.show();
        // A fetch that ended during show() has already emitted its signal, and waiting for another
        // would time out after 20 seconds.
        if (page.loading)
            QVERIFY(loaded.wait(20000));
        const QList<AppButton*> buttons = page.buttons();
        QCOMPARE(buttons.size(), 3);

        QTest::mouseClick(buttons[0], Qt::LeftButton);
        QTest::mouseClick(buttons[1], Qt::LeftButton);
        // Checked before the web button is clicked, so that a recorded address can only come from
        // the first two buttons.
        QVERIFY(recorder.opened.isEmpty());
        QTest::mouseClick(buttons[2], Qt::LeftButton);
        QCOMPARE(recorder.opened, QList<QUrl>{QUrl(u"https://example.org/download"_s)});

        for (const QString& scheme : {u"file"_s, u"tavora-evil"_s, u"https"_s})
            QDesktopServices::unsetUrlHandler(scheme);
    }
};

QTEST_MAIN(UpdateLinkTest)
#include "update_link_test.moc"
