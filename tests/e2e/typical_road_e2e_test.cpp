// The typical road as a subscriber walks it, in the real window against the stand-in service:
// home → a film's poster → the title page → "دانلود و تماشا" → the links page → a quality's
// download button → "added" → the download manager (from the side menu) → the download runs
// to the end → the file is in the download folder under the name the links page settled →
// the row's open-folder and play buttons hand the folder and the file to the desktop.
// Every step is a mouse click on the widget, or on the painted card, the viewer would click.
#include "config/di/di.h"
#include "config/di/locator.h"
#include "config/router/app_router.h"
#include "config/router/router.h"
#include "core/downloads/download_engine.h"
#include "core/downloads/download_manager_provider.h"
#include "core/downloads/file_naming.h"
#include "core/network/unauthorized_hook.h"
#include "core/provider/page_provider.h"
#include "core/settings/app_settings.h"
#include "core/storage/app_data.h"
#include "core/style/app_colors.h"
#include "core/style/app_styles.h"
#include "core/utils/snack_bar_queue.h"
#include "core/utils/user_message.h"
#include "features/authentication/repositories/auth_repository.h"
#include "features/home/presentation/page/feed_page.h"
#include "features/home/presentation/page/post_details_page/post_details_page.h"
#include "features/home/presentation/page/post_details_page/post_link_page.h"
#include "features/home/presentation/widgets/lazy_section_list.h"
#include "features/home/presentation/widgets/moive_widget.h"
#include "features/home/presentation/widgets/movie_style_widget.h"
#include "features/home/presentation/widgets/post_details/title_page_widgets.h"
#include "features/profile/data/user_provider.h"
#include "features/profile/presentation/page/download_manager_page.h"
#include "features/profile/presentation/widgets/download_row_widget.h"
#include "support/dev_service.h"
#include "support/host_fixture.h"
#include "ui/my_app.h"
#include "widgets/button.h"
#include "widgets/image_views.h"
#include "widgets/side_menu_widget.h"
#include "widgets/snack_bar.h"

#include <QCoroTask>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace tavora::app;
using namespace tavora::auth;
using namespace tavora::di;
using namespace tavora::downloads;
using namespace tavora::home;
using namespace tavora::net;
using namespace tavora::profile;
using namespace tavora::routing;
using namespace tavora::settings;
using namespace tavora::shell;
using namespace tavora::storage;
using namespace tavora::style;
using namespace tavora::widgets;

using testsupport::DevService;

namespace {

const QString kGate = QStringLiteral("road-gate");

// Stands in for the desktop's default handlers of "file:" addresses.
class DesktopRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
    Q_INVOKABLE void openUrl(const QUrl& url) { opened.append(url); }
};

template <class Page> Page* currentPageAs(MyApp& app)
{
    return qobject_cast<Page*>(app.router().currentPage());
}

void click(QWidget* widget, QPoint at = {})
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, at.isNull() ? widget->rect().center() : at);
}

} // namespace

class TypicalRoadE2ETest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir home; // the viewer's home: documents (the store) and the download folder
    std::unique_ptr<DevService> service;
    std::unique_ptr<MyApp> app;
    DesktopRecorder desktop;

    // For review by eye: TAVORA_TITLE_SCREENSHOTS=<folder> saves the window at each stop.
    void saveForReview(const QString& name)
    {
        const QString folder = qEnvironmentVariable("TAVORA_TITLE_SCREENSHOTS");
        if (folder.isEmpty())
            return;
        QTest::qWait(700); // pictures fade in
        app->grab().save(folder + QStringLiteral("/road-") + name + QStringLiteral(".png"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(home.isValid());
        // The store and the download folder go under a home of this test's own.
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
            const QString dir = home.filePath(QString::fromLatin1(name));
            QVERIFY(QDir().mkpath(dir));
            qputenv(name, QFile::encodeName(dir));
        }
        QCoreApplication::setApplicationName(QStringLiteral("tavora"));
        QCoreApplication::setOrganizationName(QStringLiteral("tavora"));
        QVERIFY(QFileInfo::exists(testsupport::mediaDir() + QStringLiteral("/film-480.mkv")));

        service = std::make_unique<DevService>(DevService::Config{.gatePass = kGate, .decoy = false});
        QVERIFY2(service->start(), qPrintable(service->errorString()));
        const HostCandidate candidate = testsupport::hostCandidate(service->host(), QStringLiteral("client-2"));
        setAppSettings(testsupport::serviceSettings(*service, {candidate}, kGate));
        registerAppFonts();
        setupLocator();
        // What start-up wires besides the window.
        setUnauthorizedHandler([] { nextRoute(QStringLiteral("/register"), {}, true); });
        setUserMessageSink([](const QString& message, const QColor& color) { showSnackBar(message, color); });
        QObject::connect(&locator().get<DownloadManagerProvider>(), &DownloadManagerProvider::errorMessage,
                         [](const QString& message) { showSnackBar(message, AppColors::red00); });
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &desktop, "openUrl");

        // Signed in as a subscriber before the window opens, so the splash fetches the user.
        testsupport::selectHost(candidate);
        QVERIFY(
            QCoro::waitFor(locator().get<AuthRepository>().login(QStringLiteral("demo"), QStringLiteral("demo1234"))));
        QVERIFY(!QCoro::waitFor(AppData::getAccessToken()).isEmpty());
    }

    void cleanupTestCase()
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        app.reset();
        QCoro::waitFor(AppData::saveAccessToken(QString()));
    }

    void fromPosterToPlayableFile()
    {
        locator().get<PageProvider>().currentPage = PageNameEnum::home;
        app = std::make_unique<MyApp>();
        installSnackBarHost(app.get());
        app->resize(1280, 800);
        app->show();
        QVERIFY(QTest::qWaitForWindowExposed(app.get()));
        QTRY_COMPARE_WITH_TIMEOUT(currentRoute(), QStringLiteral("/home"), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(
            locator().get<UserProvider>().data() && locator().get<UserProvider>().data()->is_vip == true, 10000);

        // Home: the newest films' row; tap the first poster where it is painted.
        auto* feed = currentPageAs<FeedPage>(*app);
        QVERIFY(feed);
        MoiveWidget* films = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                     for (MoiveWidget* w : feed->findChildren<MoiveWidget*>()) {
                                         if (w->section().title == QStringLiteral("تازه ترین ها"))
                                             films = w;
                                     }
                                     return films != nullptr;
                                 }()),
                                 20000);
        QCOMPARE(films->style(), MoiveWidget::Style::horizontal);
        const Post film = films->section().posts.at(0);
        QCOMPARE(film.post_type, QStringLiteral("movies"));
        feed->list()->ensureWidgetVisible(films->row());
        QTest::qWait(50);
        saveForReview(QStringLiteral("home"));
        CardRowView* row = films->row();
        const QRect cell = row->visualRect(row->model()->index(0, 0));
        const QRect poster = posterCardTapArea(PosterCardStyle::horizontal, cell, SectionSizes::itemInset);
        QVERIFY(row->viewport()->rect().contains(poster.center()));
        click(row->viewport(), poster.center());

        // The title page: the main button of a subscriber.
        QTRY_COMPARE_WITH_TIMEOUT(currentRoute(), QStringLiteral("/movie-details"), 5000);
        auto* details = currentPageAs<PostDetailsPage>(*app);
        QVERIFY(details);
        QTRY_VERIFY_WITH_TIMEOUT(details->details && !details->loading, 15000);
        QCOMPARE(details->details->id, film.id);
        // The details page goes with the history when the side menu opens the downloads.
        const std::optional<QString> title = details->details->title;
        const QString backdropUrl = details->details->movie_bg.value_or(QString());
        saveForReview(QStringLiteral("details"));
        // The page redraws as its side fetches end: take the button as it is now.
        AppButton* watch = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((watch = details->content()->findChild<AppButton*>(QStringLiteral("mainButton"))) &&
                                     watch->buttonText() == QStringLiteral("دانلود و تماشا"),
                                 10000);
        click(watch);

        // The links page: the dubbed 480 row's download button.
        QTRY_COMPARE_WITH_TIMEOUT(currentRoute(), QStringLiteral("/post-link"), 5000);
        auto* links = currentPageAs<PostLinkPage>(*app);
        QVERIFY(links);
        QTRY_VERIFY_WITH_TIMEOUT(!links->content()->findChildren<QWidget*>(QStringLiteral("linkRow")).isEmpty(), 5000);
        saveForReview(QStringLiteral("links"));
        QWidget* row480 = nullptr;
        for (QWidget* r : links->content()->findChildren<QWidget*>(QStringLiteral("linkRow"))) {
            if (r->findChild<QLabel*>(QStringLiteral("rowLabel"))->text().contains(QStringLiteral("480")))
                row480 = r;
        }
        QVERIFY(row480);
        // The title's backdrop covers the page behind the rows.
        auto* backdrop = links->findChild<NetworkImageView*>();
        QVERIFY(backdrop);
        QCOMPARE(backdrop->address(), backdropUrl);
        QVERIFY(!backdropUrl.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(backdrop->state(), NetworkImageView::State::ready, 5000);
        QCOMPARE(backdrop->geometry(), links->rect());
        const QString link = service->mediaUrl(QStringLiteral("/film-480.mkv")).toString();
        QSignalSpy snack(&snackBarQueue(), &SnackBarQueue::shown);
        QSignalSpy added(links, &PostLinkPage::addFinished);
        click(row480->findChild<QWidget*>(QStringLiteral("downloadButton")));
        QVERIFY(added.wait(10000));
        QTRY_VERIFY_WITH_TIMEOUT(!snack.isEmpty(), 3000);
        QCOMPARE(snack.last().at(0).toString(), QStringLiteral("به لیست دانلود ها اضافه شد."));
        QCOMPARE(snack.last().at(1).value<QColor>(), AppColors::green1E);
        auto* bar = app->findChild<SnackBarHost*>();
        QVERIFY(bar && bar->isVisible());
        QCOMPARE(bar->message(), QStringLiteral("به لیست دانلود ها اضافه شد."));

        // The download manager, from the side menu (once the bar no longer covers the item).
        auto* menu = app->findChild<SideMenuWidget*>();
        NavigationItem* item = menu->item(PageNameEnum::downloadManager);
        const QRect itemInApp(item->mapTo(app.get(), QPoint(0, 0)), item->size());
        if (itemInApp.intersects(bar->geometry()))
            QTRY_VERIFY_WITH_TIMEOUT(!bar->isVisible(), 5000);
        click(item);
        QTRY_COMPARE_WITH_TIMEOUT(currentRoute(), QStringLiteral("/download-manager"), 5000);
        auto* manager = currentPageAs<DownloadManagerPage>(*app);
        QVERIFY(manager);
        DownloadRowWidget* record = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                     for (DownloadRowWidget* r : manager->rows()) {
                                         if (r->state().record.downloadUrl == link)
                                             record = r;
                                     }
                                     return record != nullptr;
                                 }()),
                                 5000);
        const QString fileName = downloadFileName(link);
        QCOMPARE(record->state().record.fileName, fileName);
        QCOMPARE(record->state().record.title, title);
        QVERIFY(!record->state().record.isDownloaded);
        QCOMPARE(record->downloadButton()->buttonText(), QStringLiteral("دانلود"));
        click(record->downloadButton());

        // It runs to the end and the row offers the file.
        QTRY_VERIFY_WITH_TIMEOUT(record->state().record.isDownloaded, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(record->playButton()->isVisible() && record->openFolderButton()->isVisible(), 5000);
        QVERIFY(!record->progressPart()->isVisible());
        const QString folder = locator().get<DownloadEngine>().folder();
        QVERIFY2(folder.startsWith(home.path()), qPrintable(folder));
        const QString path = folder + u'/' + fileName;
        QFile downloaded(path);
        QVERIFY2(downloaded.open(QIODevice::ReadOnly), qPrintable(path));
        QFile original(testsupport::mediaDir() + QStringLiteral("/film-480.mkv"));
        QVERIFY(original.open(QIODevice::ReadOnly));
        QVERIFY(downloaded.readAll() == original.readAll());
        QVERIFY(!QFileInfo::exists(path + QStringLiteral(".part")));

        saveForReview(QStringLiteral("downloads"));
        // Open folder shows the folder; play hands the file to the desktop's player.
        click(record->openFolderButton());
        QTRY_COMPARE_WITH_TIMEOUT(desktop.opened.size(), 1, 5000);
        QCOMPARE(desktop.opened.last(), QUrl::fromLocalFile(folder));
        click(record->playButton());
        QTRY_COMPARE_WITH_TIMEOUT(desktop.opened.size(), 2, 5000);
        QCOMPARE(desktop.opened.last(), QUrl::fromLocalFile(path));
        QCOMPARE(currentRoute(), QStringLiteral("/download-manager"));
    }
};

QTEST_MAIN(TypicalRoadE2ETest)
#include "typical_road_e2e_test.moc"
