// The video back end as a module loaded at run time: the program and its libraries start
// without libmpv, a missing or broken module gives the player's failure message (never a
// crash), a page near a video loads it in the background, and a player made while it loads
// does what it was asked once it is there. The order of the cases matters: the module, once
// loaded, stays loaded for the rest of the process.
#include "core/player/mpv_player.h"
#include "core/player/player_module_loader.h"
#include "core/style/app_styles.h"
#include "features/home/data/player/post_player_arguments.h"
#include "features/home/presentation/page/post_details_page/post_player_page.h"
#include "features/home/presentation/widgets/video_panel.h"
#include "support/dev_service.h"
#include "support/mapped_plugins.h"
#include "support/router_shell.h"
#include "ui/mpv_preload.h"
#include "ui/mpv_view.h"

#include <QApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace tavora::home;
using namespace tavora::player;
using namespace tavora::shell;
using namespace tavora::style;

namespace {

// Whether libmpv is mapped into this process.
bool libmpvMapped()
{
    const QStringList libraries = testsupport::mappedLibraries();
    return std::any_of(libraries.cbegin(), libraries.cend(),
                       [](const QString& path) { return path.contains(QLatin1String("/libmpv")); });
}

std::unique_ptr<VideoPanel> showPanel()
{
    auto panel = std::make_unique<VideoPanel>(VideoPanel::Kind::standard);
    panel->resize(400, 800);
    panel->show();
    if (!QTest::qWaitForWindowExposed(panel.get()))
        return nullptr;
    return panel;
}

} // namespace

class PlayerModuleTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        registerAppFonts();
        QVERIFY2(m_service.start(), qPrintable(m_service.errorString()));
        m_moduleDir = qEnvironmentVariable("TAVORA_PLAYER_MODULE_DIR");
        QVERIFY2(!m_moduleDir.isEmpty(), "the tests name the folder of the built module");
    }

    void theProgramAndItsLibrariesStartWithoutLibmpv()
    {
        // This program links the widgets library (pages, player view) and the core.
        QCOMPARE(PlayerModuleLoader::instance().state(), PlayerModuleLoader::State::idle);
        QVERIFY(!libmpvMapped());

        const QString program = qEnvironmentVariable("TAVORA_BUILD_DIR") + QStringLiteral("/src/tavora");
        QProcess ldd;
        ldd.start(QStringLiteral("ldd"), {program});
        QVERIFY(ldd.waitForFinished(30000));
        const QByteArray libraries = ldd.readAllStandardOutput();
        QVERIFY2(libraries.contains("libQt6Widgets"), libraries.constData()); // ldd did read it
        QVERIFY2(!libraries.contains("libmpv"), libraries.constData());
    }

    void aMissingOrBrokenModuleGivesTheFailureMessage_data()
    {
        QTest::addColumn<QString>("content"); // what the module file holds; none: no file
        const QString plugins = QLibraryInfo::path(QLibraryInfo::PluginsPath);
        QTest::newRow("no module in the folder") << QString();
        QTest::newRow("a file that is no library") << QStringLiteral("text:not a shared library");
        QTest::newRow("a Qt plugin of another kind") << plugins + QStringLiteral("/imageformats/libqgif.so");
    }

    void aMissingOrBrokenModuleGivesTheFailureMessage()
    {
        QFETCH(QString, content);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString module = folder.filePath(PlayerModuleLoader::moduleFileName());
        if (content.startsWith(QLatin1String("text:"))) {
            QFile file(module);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content.mid(5).toUtf8());
        } else if (!content.isEmpty()) {
            QVERIFY2(QFile::copy(content, module), qPrintable(content));
        }
        qputenv("TAVORA_PLAYER_MODULE_DIR", QFile::encodeName(folder.path()));

        // The listing pages' panel: its own message for an engine that is not there.
        auto panel = showPanel();
        QVERIFY(panel);
        panel->openVideo(m_service.mediaUrl(u"/film-360.mkv"_qs).toString());
        QTRY_COMPARE(panel->message(), VideoPanel::engineFailedText());
        QVERIFY(!panel->player()->isValid());
        QVERIFY(!panel->player()->isBuffering());
        QVERIFY(!panel->view()->isValid());
        QCOMPARE(panel->view()->renderedFrames(), 0);
        QVERIFY(panel->view()->grabVideo().isNull());
        // Opening again says the same at once.
        panel->openVideo(m_service.mediaUrl(u"/film-360.mkv"_qs).toString());
        QCOMPARE(panel->message(), VideoPanel::engineFailedText());

        // The player page: it stops waiting for the video (no endless spinner), says why and
        // stays open.
        auto page = std::make_unique<PostPlayerPage>(nullptr);
        page->resize(800, 450);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        PostPlayerArguments preview;
        preview.address = m_service.mediaUrl(u"/film-360.mkv"_qs).toString();
        page->setRouteArgument(preview.toRouteArgument());
        QTRY_VERIFY(!page->player()->isValid());
        QTRY_VERIFY(!page->isBuffering());
        QCOMPARE(page->message(), VideoPanel::engineFailedText());
        page->player()->seek(3);
        page->player()->playOrPause();
        QCOMPARE(page->player()->position(), 0.0);

        QCOMPARE(PlayerModuleLoader::instance().state(), PlayerModuleLoader::State::failed);
        QVERIFY(!PlayerModuleLoader::instance().errorString().isEmpty());
        if (content.isEmpty())
            QVERIFY(!libmpvMapped());
    }

    void aPageNearAVideoAsksForTheBackEndInTheBackground()
    {
        // Still pointing at a folder without the module: the attempt is what is seen here.
        QTemporaryDir empty;
        QVERIFY(empty.isValid());
        qputenv("TAVORA_PLAYER_MODULE_DIR", QFile::encodeName(empty.path()));
        const auto page = [] { return new QWidget; };
        testsupport::RouterShell shell({{QStringLiteral("/splash"), true, page},
                                        {QStringLiteral("/home"), false, page},
                                        {QStringLiteral("/bookmark"), false, page},
                                        {QStringLiteral("/movie-details"), false, page}},
                                       QSize(800, 600));
        preloadPlayerNearVideo(shell.router);
        QSignalSpy attempts(&PlayerModuleLoader::instance(), &PlayerModuleLoader::finished);

        // The start, the home page and pages without a video leave it alone (the home page
        // holds no video, and the back end would add a third to its memory).
        for (const char* path : {"/splash", "/home", "/bookmark"}) {
            shell.router.replaceAll(QString::fromLatin1(path));
            QTest::qWait(50);
            QVERIFY2(attempts.isEmpty(), path);
        }

        shell.router.replaceAll(QStringLiteral("/movie-details"));
        QTRY_COMPARE(attempts.count(), 1);
        QCOMPARE(attempts.at(0).at(0).toBool(), false);
    }

    void aPlayerMadeWhileTheBackEndLoadsDoesWhatItWasAsked()
    {
        qputenv("TAVORA_PLAYER_MODULE_DIR", QFile::encodeName(m_moduleDir));
        QSignalSpy started(&PlayerModuleLoader::instance(), &PlayerModuleLoader::finished);
        auto panel = showPanel();
        QVERIFY(panel);
        MpvPlayer* player = panel->player();
        // The module opens on a worker thread: nothing is there before the event loop runs.
        QCOMPARE(PlayerModuleLoader::instance().state(), PlayerModuleLoader::State::loading);
        QVERIFY(!player->engine());
        QVERIFY(player->isValid());
        QVERIFY(panel->message().isEmpty());

        // Asked before the engine exists, in this order: open and play (the panel), a volume,
        // a pause. Done in another order the file would play.
        QSignalSpy loaded(player, &MpvPlayer::fileLoaded);
        panel->openVideo(m_service.mediaUrl(u"/film-360.mkv"_qs).toString());
        QVERIFY(player->isBuffering());
        player->setVolume(40);
        player->pause();

        QTRY_COMPARE(started.count(), 1);
        QCOMPARE(started.at(0).at(0).toBool(), true);
        QVERIFY(player->engine());
        QVERIFY(libmpvMapped());
        // The view made its video window for the engine before the file was opened.
        QVERIFY(panel->view()->isValid());
        QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, 20000);
        QTRY_VERIFY(!player->isBuffering());
        QVERIFY(player->isPaused());
        QCOMPARE(player->volume(), 40.0);

        player->play();
        QVERIFY(QTest::qWaitFor([&] { return player->position() > 0.5 && player->isPlaying(); }, 20000));
        QTRY_VERIFY(panel->view()->renderedFrames() > 0);
        QVERIFY(panel->message().isEmpty());

        // A second player starts its engine at once.
        MpvPlayer second;
        QVERIFY(second.engine());
        QVERIFY(second.isValid());
    }

private:
    testsupport::DevService m_service;
    QString m_moduleDir;
};

int main(int argc, char** argv)
{
    qputenv("TAVORA_NO_AUDIO", "1");
    qputenv("TAVORA_NO_WAKE_LOCK", "1");
    QApplication app(argc, argv);
    PlayerModuleTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "player_module_test.moc"
