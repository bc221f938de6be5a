// The update notice against the stand-in service over real TLS: the home page opens it only
// when the service announces a newer version, and the notice shows the service's record
// (title, text, buttons in their colours, links opened by the desktop) or, when the record
// cannot be fetched, the fallback picture and no record at all.
#include "config/di/di.h"
#include "config/di/locator.h"
#include "config/router/app_router.h"
#include "config/router/router.h"
#include "core/network/http_client.h"
#include "core/storage/app_data.h"
#include "core/style/app_styles.h"
#include "features/home/presentation/page/home_page.h"
#include "features/home/presentation/page/update_page.h"
#include "features/home/repositories/main_repository.h"
#include "features/profile/repositories/profile_repository.h"
#include "support/dev_service.h"
#include "support/host_fixture.h"
#include "support/router_shell.h"
#include "widgets/button.h"
#include "widgets/image_views.h"

#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace tavora::di;
using namespace tavora::home;
using namespace tavora::net;
using namespace tavora::profile;
using namespace tavora::routing;
using namespace tavora::storage;
using namespace tavora::style;
using namespace tavora::widgets;

using testsupport::DevService;
using namespace Qt::StringLiterals;

namespace {

// Name of the notice record inside the served folder. Tests that leave this file out get the
// service's own built-in record.
const QString kUpdateFixture = u"p_windows_app-update.json"_s;

void useService(const DevService& service)
{
    // The client used with the previous service is dropped before the host changes, so pages must
    // be built after this call, not before it.
    if (locator().isRegistered<HttpClient>())
        locator().unregister<HttpClient>();
    testsupport::selectHost(testsupport::hostCandidate(service.host(), u"client-1"_s));
}

// The colour drawn most often inside the button: its background (the text is small).
QRgb dominantColour(const QImage& image)
{
    // Counts only the middle half of the height and leaves out 12 pixels at either side, which
    // keeps the button's edge out of the vote. For a button of 420 × 45 that is rows 11 to 32 and
    // columns 12 to 407. An image 24 pixels wide or narrower gives no samples and the result is 0.
    QHash<QRgb, int> counts;
    for (int y = image.height() / 4; y < image.height() * 3 / 4; ++y) {
        for (int x = 12; x < image.width() - 12; ++x)
            ++counts[image.pixel(x, y)];
    }
    QRgb best = 0;
    // Starts below any real count so that the first entry is taken. On a tie the entry the hash
    // visits first wins, and that order is not fixed.
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    }
    return best;
}

// One exact match is enough. Smoothed letters blend into the background at their edges, so only
// part of a text's pixels carry its pure colour.
bool containsColour(const QImage& image, QRgb colour)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == colour)
                return true;
        }
    }
    return false;
}

// What the desktop was asked to open.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public Q_SLOTS:
    void open(const QUrl& url) { opened.append(url); }
};

// The real home page and a stand-in for the notice.
QList<RouteDefinition> shellRoutes()
{
    QList<RouteDefinition> routes;
    routes.append(
        {u"/home"_s, false, [] {
             return new HomePage(FeedSources{locator().get<MainRepository>(), locator().get<ProfileRepository>()});
         }});
    // A plain label is enough here: the tests look only at the router's history and window state,
    // and no notice record has to be fetched when the route opens.
    routes.append({u"/update"_s, true, [] { return new QLabel(u"notice"_s); }});
    return routes;
}

// The window is shown in the constructor, so a test's first navigation already happens in a
// visible window.
struct Shell : testsupport::RouterShell {
    Shell()
        : RouterShell(shellRoutes(), {1000, 700})
    {
        window.show();
    }
};

} // namespace

class UpdateNoticeTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_fixtures;
    std::unique_ptr<DevService> m_service;      // announces version 1, this program's own
    std::unique_ptr<DevService> m_newerService; // announces version 2

    // Truncating matters when a shorter record replaces a longer one, since leftover bytes would
    // spoil the JSON. The file is flushed and closed when it goes out of scope, before the caller
    // opens a page that fetches it.
    void writeNotice(const QByteArray& json)
    {
        QFile file(m_fixtures.filePath(kUpdateFixture));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(json);
    }

    // A notice page shown at 1200 × 700, once its fetch has ended.
    std::unique_ptr<UpdatePage> openNotice()
    {
        auto page = std::make_unique<UpdatePage>(locator().get<MainRepository>());
        // The spy is attached before show(), so the signal is caught however soon the fetch ends.
        QSignalSpy shown(page.get(), &UpdatePage::loaded);
        page->resize(1200, 700);
        page->show();
        // The result of the wait is dropped: after a timeout the page is returned with loading
        // still set, and a test that depends on the fetch checks that flag itself.
        if (page->loading)
            shown.wait(20000);
        return page;
    }

private Q_SLOTS:
    // Both services read the same fixture folder and differ only in the version they announce, so
    // a record written by writeNotice is seen through either of them.
    void initTestCase()
    {
        DevService::Config config;
        config.decoy = false;
        config.dataDir = m_fixtures.path();
        m_service = std::make_unique<DevService>(config);
        QVERIFY2(m_service->start(), qPrintable(m_service->errorString()));
        DevService::Config newer;
        newer.decoy = false;
        newer.dataDir = m_fixtures.path();
        newer.extraArguments = {u"--version"_s, u"2"_s};
        m_newerService = std::make_unique<DevService>(newer);
        QVERIFY2(m_newerService->start(), qPrintable(m_newerService->errorString()));
        registerAppFonts();
        setupLocator();
        AppData::resetForTests();
    }

    // Qt Test runs this before every test function and again before every data row. It undoes what
    // the previous one left behind: a written record, injected faults, and the switch to the newer
    // service. Removing a file that does not exist merely returns false.
    void init()
    {
        QFile::remove(m_fixtures.filePath(kUpdateFixture));
        m_service->clearFaults();
        useService(*m_service);
    }

    void cleanupTestCase()
    {
        // Handlers are global to the process. buttonOpensItsLink returns early when a comparison
        // fails, and then its own call to unset the handler is not reached.
        QDesktopServices::unsetUrlHandler(u"https"_s);
        if (locator().isRegistered<HttpClient>())
            locator().unregister<HttpClient>();
        // Objects given to deleteLater() are normally freed by the event loop, which no longer
        // runs at this point, so their deletion is carried out here by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void homeOpensNoticeOnlyForNewerVersion_data()
    {
        QTest::addColumn<bool>("newer");
        QTest::newRow("service at 2") << true;
        QTest::newRow("service at 1") << false;
    }

    void homeOpensNoticeOnlyForNewerVersion()
    {
        QFETCH(bool, newer);
        // Overrides the choice made in init(). It has to come before the router opens the home
        // page, because the route takes the repositories from the locator at that moment.
        useService(newer ? *m_newerService : *m_service);
        Shell shell;
        shell.router.replaceAll(u"/home"_s);
        auto* home = qobject_cast<HomePage*>(shell.router.currentPage());
        QVERIFY(home);
        // wait() counts only signals that arrive after it starts, so this relies on the version
        // check still being under way when replaceAll() returns.
        QSignalSpy checked(home, &HomePage::versionChecked);
        QVERIFY(checked.wait(20000));
        // The first index picks the first emission, the second its first argument: whether a newer
        // version was found.
        QCOMPARE(checked.first().first().toBool(), newer);
        if (newer) {
            // Pushed over the home page, which stays below it.
            QCOMPARE(shell.router.history(), (QList<QString>{u"/home"_s, u"/update"_s}));
            QVERIFY(shell.router.currentIsFullWindow());
        } else {
            QCOMPARE(shell.router.history(), QList<QString>{u"/home"_s});
        }
    }

    void homeWithoutVersionAnswerOpensNothing()
    {
        // A server error must still end in versionChecked, with false, so that whoever waits for
        // the signal is not left hanging and the history keeps only the home page.
        m_service->setFault(u"/wp-json/api/v1/p/windows/checkversion"_s, u"status:500"_s);
        Shell shell;
        shell.router.replaceAll(u"/home"_s);
        auto* home = qobject_cast<HomePage*>(shell.router.currentPage());
        QSignalSpy checked(home, &HomePage::versionChecked);
        QVERIFY(checked.wait(20000));
        QCOMPARE(checked.first().first().toBool(), false);
        QCOMPARE(shell.router.history(), QList<QString>{u"/home"_s});
    }

    void showsTheServiceRecord_data()
    {
        QTest::addColumn<QByteArray>("fixture"); // empty: the service's own record
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QList<uint>>("backgrounds");
        QTest::addColumn<QList<uint>>("texts");
        // With an empty fixture no file is written and the service answers with its own record.
        // Colours in these rows are 0xAARRGGBB, here fully opaque.
        QTest::newRow("service's record") << QByteArray() << u"نسخه جدید تاورا"_s
                                          << u"نسخه جدید برنامه با پخش روان تر و رفع اشکال ها آماده دریافت است."_s
                                          << QStringList{u"دانلود مستقیم"_s, u"کانال تلگرام"_s}
                                          << QList<uint>{0xFFF5B70A, 0xFF229ED9} << QList<uint>{0xFF000000, 0xFFFFFFFF};
        // The spaces and the line break around the description are expected to be trimmed, and a
        // record without a buttons key is still a valid record with no buttons.
        QTest::newRow("no buttons key") << QByteArray(R"({"title":"عنوان","description":"  متن نسخه  \n"})")
                                        << u"عنوان"_s << u"متن نسخه"_s << QStringList{} << QList<uint>{}
                                        << QList<uint>{};
        // A null list counts as no list. Missing title and text leave both labels in place but
        // empty; QCOMPARE treats a null QString and an empty one as equal.
        QTest::newRow("null buttons, no title or text") << QByteArray(R"({"buttons":null})") << QString() << QString()
                                                        << QStringList{} << QList<uint>{} << QList<uint>{};
        // Button a has an unreadable colour and the third has none, so both fall back to
        // 0xFFFFC60A with black text. Button b is dark, 0xFF102030, and names no text colour, so
        // white is expected. The third has no label either and must still appear, with empty text.
        QTest::newRow("colours unreadable or absent")
            << QByteArray(R"({"title":"t","buttons":[{"label":"a","backgroundColor":"zz"},)"
                          "{\"label\":\"b\",\"backgroundColor\":\"#102030\"},{\"link\":\"https://x.example\"}]}")
            << u"t"_s << QString() << QStringList{u"a"_s, u"b"_s, QString()}
            << QList<uint>{0xFFFFC60A, 0xFF102030, 0xFFFFC60A} << QList<uint>{0xFF000000, 0xFFFFFFFF, 0xFF000000};
    }

    void showsTheServiceRecord()
    {
        QFETCH(QByteArray, fixture);
        QFETCH(QString, title);
        QFETCH(QString, description);
        QFETCH(QStringList, labels);
        QFETCH(QList<uint>, backgrounds);
        QFETCH(QList<uint>, texts);
        if (!fixture.isEmpty())
            writeNotice(fixture);
        std::unique_ptr<UpdatePage> page = openNotice();
        QVERIFY(!page->loading);
        QVERIFY(page->updateModel);
        // The retry button belongs to the failed state only; once a record is shown there must be
        // none.
        QVERIFY(!page->retryButton());
        QCOMPARE(page->titleLabel()->text(), title);
        QCOMPARE(page->descriptionLabel()->text(), description);
        const QList<AppButton*> buttons = page->buttons();
        QCOMPARE(buttons.size(), labels.size());
        for (qsizetype i = 0; i < buttons.size(); ++i) {
            QCOMPARE(buttons[i]->buttonText(), labels[i]);
            QCOMPARE(buttons[i]->size(), QSize(UpdatePage::buttonWidth(1200), 45));
            // Converted to ARGB that is not premultiplied, so that pixels can be compared directly
            // with the 0xAARRGGBB values of the data rows.
            const QImage drawn = buttons[i]->grab().toImage().convertToFormat(QImage::Format_ARGB32);
            QCOMPARE(QColor::fromRgba(dominantColour(drawn)), QColor::fromRgba(backgrounds[i]));
            // A button without a label draws no letters, so there is no text colour to look for.
            if (!labels[i].isEmpty())
                QVERIFY2(containsColour(drawn, texts[i]), qPrintable(labels[i]));
        }
    }

    void layoutOnTheRightHalf()
    {
        std::unique_ptr<UpdatePage> page = openNotice();
        // 420 of 1200 here and 350 of 1000 after the resize below: both are 35 percent of the
        // page's width.
        QCOMPARE(UpdatePage::buttonWidth(1200), 420);
        // The picture covers the whole page, while the title and the buttons must start at x 600
        // or beyond, which is the right half of 1200.
        QCOMPARE(page->picture()->geometry(), page->rect());
        const QPoint title = page->titleLabel()->mapTo(page.get(), QPoint(0, 0));
        QCOMPARE(title.y(), 50);
        QVERIFY(title.x() >= 600);
        const QRect first(page->buttons()[0]->mapTo(page.get(), QPoint(0, 0)), page->buttons()[0]->size());
        const QRect second(page->buttons()[1]->mapTo(page.get(), QPoint(0, 0)), page->buttons()[1]->size());
        QVERIFY(first.left() >= 600);
        // QRect::bottom() is the last row inside the rectangle, hence the extra 1. A button 45
        // high at y 100 has its bottom at 144; with the next one at 157 the gap is 157 - 144 - 1 =
        // 12.
        QCOMPARE(second.top() - first.bottom() - 1, 12);
        // One alignment: the title, the text and the buttons are flush with the column's right.
        const int textRight =
            page->descriptionLabel()->mapTo(page.get(), QPoint(page->descriptionLabel()->width(), 0)).x();
        const int titleRight = page->titleLabel()->mapTo(page.get(), QPoint(page->titleLabel()->width(), 0)).x();
        // QRect::right() is likewise the last column inside, so 1 is added to compare it with
        // textRight, which was mapped from the label's full width.
        QCOMPARE(first.right() + 1, textRight);
        QCOMPARE(second.right() + 1, textRight);
        QCOMPARE(titleRight, textRight);
        // Without AlignAbsolute Qt mirrors AlignRight to the left in a right-to-left layout, so
        // the flag is checked along with the side.
        QVERIFY(page->titleLabel()->alignment().testFlags(Qt::AlignRight | Qt::AlignAbsolute));
        QVERIFY(page->descriptionLabel()->alignment().testFlags(Qt::AlignRight | Qt::AlignAbsolute));
        // The buttons follow the window's width.
        page->resize(1000, 700);
        // Read straight after resize() with no event loop in between, so the new width has to be
        // applied while the resize itself is handled.
        QCOMPARE(page->buttons()[0]->width(), 350);
    }

    void buttonOpensItsLink()
    {
        UrlRecorder recorder;
        QDesktopServices::setUrlHandler(u"https"_s, &recorder, "open");
        std::unique_ptr<UpdatePage> page = openNotice();
        // No fixture is written in this test, so this is the second button of the service's own
        // record.
        QTest::mouseClick(page->buttons()[1], Qt::LeftButton);
        QCOMPARE(recorder.opened, QList<QUrl>{QUrl(u"https://t.me/tavora_example"_s)});
        QVERIFY(page->isVisible()); // the page stays
        QDesktopServices::unsetUrlHandler(u"https"_s);
    }

    void failedFetchShowsNoRecord_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("error status") << u"status:500"_s;
        QTest::newRow("not JSON") << u"html"_s;
    }

    void failedFetchShowsNoRecord()
    {
        QFETCH(QString, fault);
        // The fault has to be in place before the page opens, since the page fetches its record on
        // its own.
        QVERIFY(m_service->setFault(u"/wp-json/api/v1/p/windows/app-update"_s, fault));
        std::unique_ptr<UpdatePage> page = openNotice();
        QVERIFY(!page->loading);
        QVERIFY(!page->updateModel);
        // After a failure the labels do not exist at all, unlike a record without title and text,
        // where they exist and are empty.
        QVERIFY(!page->titleLabel());
        QVERIFY(!page->descriptionLabel());
        QVERIFY(page->buttons().isEmpty());
        QCOMPARE(page->picture()->state(), NetworkImageView::State::failed);

        // Once the service answers again, retrying shows the record.
        m_service->clearFaults();
        // The spy inside openNotice() is gone by now, and this one must be attached before the
        // click so that it sees the second fetch end.
        QSignalSpy shown(page.get(), &UpdatePage::loaded);
        QTest::mouseClick(page->retryButton(), Qt::LeftButton);
        // mouseClick() delivers the click directly, so loading must be set by the click itself,
        // before any answer can arrive. A page that deferred the retry to the event loop would
        // fail here.
        QVERIFY(page->loading);
        QVERIFY(shown.wait(20000));
        QVERIFY(page->updateModel);
        QCOMPARE(page->buttons().size(), 2);
    }
};

QTEST_MAIN(UpdateNoticeTest)
#include "update_notice_test.moc"
