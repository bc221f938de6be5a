// Hostile answers as the viewer meets them: the home feed answered with a 500 of 50,000 nested
// arrays, a title whose "tags" nest 50,000 deep, and a 100 MB feed. Each page shows its
// "could not read" message with a retry, and the retry loads the real answer.

#include "config/di/di.h"
#include "config/di/locator.h"
#include "features/home/presentation/page/home_page.h"
#include "features/home/presentation/page/post_details_page/post_details_page.h"
#include "features/home/repositories/main_repository.h"
#include "features/profile/data/user_provider.h"
#include "features/profile/repositories/profile_repository.h"
#include "services/service_fixture.h"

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

namespace {

const QString kIndex = QStringLiteral("/wp-json/api/v1/p/windows/index");
// The 5 has to match the route argument and the "id" of the answers in
// titleWithDeepTagsShowsRetry.
const QString kTitle = QStringLiteral("/wp-json/api/v1/data-post/5");

// nested(3) gives "[[[]]]". The brackets balance, so at 50,000 the text is 100,000 characters of
// well-formed JSON and its depth is the only thing wrong with it.
QString nested(int depth)
{
    return QString(depth, QLatin1Char('[')) + QString(depth, QLatin1Char(']'));
}

// The retry notice's message, when one is showing.
QString shownError(const QWidget& page)
{
    // isVisible() is also false while a parent is hidden, so the page must be shown before this
    // can find anything.
    for (const QLabel* label : page.findChildren<QLabel*>(QStringLiteral("errorMessage")))
        if (label->isVisible())
            return label->text();
    return {};
}

} // namespace

// One service and one registered client serve all the tests; only the faults change between them.
// Each test breaks an address, waits for the page to report the failure, then replaces the fault
// with a good answer and retries.
class HostilePagesTest : public QObject {
    Q_OBJECT
    std::unique_ptr<DevService> m_service;

private Q_SLOTS:
    void initTestCase()
    {
        DevService::Config config;
        config.decoy = false;
        m_service = std::make_unique<DevService>(config);
        QVERIFY2(m_service->start(), qPrintable(m_service->errorString()));
        setupLocator();
        AppData::resetForTests();
        // Needs the running service's host, hence after start(); cleanupTestCase() takes the
        // client out again.
        registerClientFor(m_service->host());
    }

    // Runs before every data row. A row ends with its good answer still set as a fault, and this
    // removes it.
    void init() { m_service->clearFaults(); }

    void cleanupTestCase()
    {
        locator().unregister<HttpClient>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void feedShowsRetry_data()
    {
        QTest::addColumn<QString>("fault");
        // The same body comes with status 500 and with 200, so the nesting is met both in an error
        // answer and in a successful one.
        QTest::newRow("500 of 50,000 nested arrays") << QStringLiteral("answer:500:") + nested(50000);
        QTest::newRow("200 of 50,000 nested arrays") << QStringLiteral("answer:200:") + nested(50000);
        QTest::newRow("100 MB") << QStringLiteral("huge-chunked:100000000");
    }

    void feedShowsRetry()
    {
        QFETCH(QString, fault);
        QVERIFY(m_service->setFault(kIndex, fault));
        HomePage page(FeedSources{locator().get<MainRepository>(), locator().get<ProfileRepository>()});
        // Created before show(), so that an emission during showing is not missed.
        QSignalSpy loaded(&page, &FeedPage::loaded);
        page.resize(1050, 634);
        page.show();
        QVERIFY(loaded.wait(20000));
        // `loaded` is emitted for a failed load as well, so the signal alone says nothing about
        // the outcome.
        QVERIFY(page.showsError());
        QVERIFY(!shownError(page).isEmpty());

        // The service mends: the retry shows the feed.
        QVERIFY(m_service->setFault(kIndex, QStringLiteral(R"(json:[{"title":"بخش","type":"category","posts":[]}])")));
        // Drops the first load's emission; the wait below needs a new one.
        loaded.clear();
        // The button is looked up by its visible text and clicked, so the test takes the viewer's
        // way and not a direct call.
        const auto buttons = page.findChildren<QAbstractButton*>();
        QAbstractButton* retry = nullptr;
        for (QAbstractButton* button : buttons)
            if (button->isVisible() && button->text() == QStringLiteral("تلاش دوباره"))
                retry = button;
        QVERIFY(retry);
        retry->click();
        QVERIFY(loaded.wait(20000));
        QVERIFY(!page.showsError());
    }

    void titleWithDeepTagsShowsRetry()
    {
        // The closing brace after the nested arrays completes the object, so the body is
        // well-formed and only the depth of "tags" stands out.
        QVERIFY(m_service->setFault(kTitle,
                                    QStringLiteral(R"(answer:200:{"id":5,"title":"T","post_type":"movies","tags":)") +
                                        nested(50000) + QLatin1Char('}')));
        PostDetailsPage page(&locator().get<MainRepository>(), &locator().get<UserProvider>());
        QSignalSpy loaded(&page, &PostDetailsPage::detailsLoaded);
        page.resize(1050, 634);
        page.show();
        // The spy is already in place when the page learns which title to show.
        page.setRouteArgument(5);
        QVERIFY(loaded.wait(20000));
        QVERIFY(page.failed);
        QVERIFY(!page.details);
        // Polls, because the label may become visible only after the signal.
        QTRY_COMPARE(shownError(page), QStringLiteral("اطلاعات این عنوان خوانده نشد."));

        QVERIFY(
            m_service->setFault(kTitle, QStringLiteral(R"(json:{"id":5,"title":"T","post_type":"movies","tags":[]})")));
        loaded.clear();
        // Here the page's own retry() is called; the click on the button is covered by
        // feedShowsRetry.
        page.retry();
        QVERIFY(loaded.wait(20000));
        QVERIFY(!page.failed);
        QVERIFY(page.details);
    }
};

QTEST_MAIN(HostilePagesTest)
#include "hostile_pages_test.moc"
