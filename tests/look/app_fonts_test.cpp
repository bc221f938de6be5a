#include "core/style/app_styles.h"
#include "core/style/font_config_load.h"

#include <QApplication>
#include <QFontInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>

#include <cstring>

using namespace tavora::style;

// The program reads the font configuration on a thread of its own while the toolkit starts,
// then registers the interface fonts on another while the window is built. Whatever the
// timing, once that is waited for the interface fonts are the ones text is drawn with, and a
// launch that ends before either is over ends cleanly.
class AppFontsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void interfaceFontsRegisteredOnTheirOwnThread()
    {
        // main() started the load right after the toolkit.
        QVERIFY(appFontsLoading());
        finishAppFontsLoad();
        QVERIFY(!appFontsLoading());
        // Waiting again, once the loads are over, is harmless.
        finishAppFontsLoad();
        finishFontConfigLoad();

        const QFontInfo regular(regular14Style());
        QCOMPARE(regular.family(), QStringLiteral("Vazirmatn"));
        QCOMPARE(regular.weight(), int(QFont::Normal));
        const QFontInfo bold(bold16Style());
        QCOMPARE(bold.family(), QStringLiteral("Vazirmatn"));
        QCOMPARE(bold.weight(), int(QFont::Bold));
    }

    void registrationReport()
    {
        const AppFontsReport report = registerAppFonts();
        QVERIFY2(report.interfaceFontLoaded, qPrintable(report.directory));
        QVERIFY(report.loadedFamilies.contains(QStringLiteral("Vazirmatn")));
    }

    void aLaunchThatEndsEarlyExitsCleanly()
    {
        QProcess launch;
        launch.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--start-and-leave")});
        QVERIFY(launch.waitForFinished(10000));
        QCOMPARE(launch.exitStatus(), QProcess::NormalExit);
        QCOMPARE(launch.exitCode(), 0);
    }
};

int main(int argc, char** argv)
{
    // As a second launch does: the loads start, then main returns (having handed its links
    // over) before any font is used.
    if (argc > 1 && std::strcmp(argv[1], "--start-and-leave") == 0) {
        startFontConfigLoad();
        QApplication app(argc, argv);
        startAppFontsLoad();
        const auto fontsLoaded = qScopeGuard(finishAppFontsLoad);
        return 0;
    }
    startFontConfigLoad();
    QApplication app(argc, argv);
    startAppFontsLoad();
    AppFontsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "app_fonts_test.moc"
