#include "core/style/app_styles.h"
#include "core/style/font_config_load.h"

#include <QApplication>
#include <QFontInfo>
#include <QProcess>
#include <QTest>

#include <cstring>

using namespace tavora::style;

// The program reads the font configuration on a thread of its own while the toolkit starts.
// Whatever the timing, the interface fonts registered afterwards are the ones text is drawn
// with, and a launch that ends before registering any font ends cleanly.
class AppFontsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void interfaceFontsAfterAnEarlyConfigurationLoad()
    {
        const AppFontsReport report = registerAppFonts();
        QVERIFY2(report.interfaceFontLoaded, qPrintable(report.directory));
        QVERIFY(report.loadedFamilies.contains(QStringLiteral("Vazirmatn")));

        const QFontInfo regular(regular14Style());
        QCOMPARE(regular.family(), QStringLiteral("Vazirmatn"));
        QCOMPARE(regular.weight(), int(QFont::Normal));
        const QFontInfo bold(bold16Style());
        QCOMPARE(bold.family(), QStringLiteral("Vazirmatn"));
        QCOMPARE(bold.weight(), int(QFont::Bold));

        // Waiting again, once the load is over, is harmless.
        finishFontConfigLoad();
        finishFontConfigLoad();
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
    // As a second launch does: the load starts, then main returns before any font is used.
    if (argc > 1 && std::strcmp(argv[1], "--start-and-leave") == 0) {
        startFontConfigLoad();
        return 0;
    }
    startFontConfigLoad();
    QApplication app(argc, argv);
    AppFontsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "app_fonts_test.moc"
