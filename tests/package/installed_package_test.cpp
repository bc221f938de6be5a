// The Debian package as a user gets it: made by CPack from this build, unpacked into an empty
// folder (dpkg -x), and run from there against the stand-in service. The unpacked program must
// answer --version and --help, find its fonts inside the package (never in the source tree or
// through TAVORA_FONTS_DIR) and reach the home page, whose name appears in the window's title.
#include "support/dev_service.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using testsupport::DevService;

namespace {

// Runs a program to its end; the standard output, or an empty text with a failure.
QByteArray runToEnd(const QString& program, const QStringList& arguments, int timeoutMs = 120000,
                    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        qWarning().noquote() << program << arguments.join(u' ') << "failed:" << process.readAllStandardError();
        return {};
    }
    return process.readAllStandardOutput();
}

QJsonObject candidate(const QString& host, const QString& client)
{
    const QString key = QString::fromLatin1(testsupport::readPem(client + QStringLiteral(".key")));
    return QJsonObject{
        {QStringLiteral("host"), host},
        {QStringLiteral("certificateChain"),
         QString(QString::fromLatin1(testsupport::readPem(client + QStringLiteral(".pem"))) + key)},
        {QStringLiteral("privateKey"), key},
        {QStringLiteral("caCertificate"), QString::fromLatin1(testsupport::readPem(QStringLiteral("ca.pem")))},
    };
}

// The names of the top-level windows on the X display.
QString windowNames()
{
    return QString::fromUtf8(
        runToEnd(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")}, 10000));
}

} // namespace

class InstalledPackageTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir work;
    QString root; // the unpacked package
    QString version;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(work.isValid());
        const QString build = qEnvironmentVariable("TAVORA_BUILD_DIR");
        QVERIFY(!build.isEmpty());
        const QString packages = work.filePath(QStringLiteral("packages"));
        QVERIFY(!runToEnd(QStringLiteral("cpack"),
                          {QStringLiteral("--config"), build + QStringLiteral("/CPackConfig.cmake"),
                           QStringLiteral("-B"), packages})
                     .isNull());
        const QStringList debs = QDir(packages).entryList({QStringLiteral("tavora_*_amd64.deb")});
        QCOMPARE(debs.size(), 1);
        version = debs.first().section(u'_', 1, 1);
        root = work.filePath(QStringLiteral("root"));
        QVERIFY(QDir().mkpath(root));
        runToEnd(QStringLiteral("dpkg"), {QStringLiteral("-x"), packages + u'/' + debs.first(), root});
        QVERIFY(QFile::exists(root + QStringLiteral("/usr/bin/tavora")));
    }

    void holdsWhatTheDesktopNeeds()
    {
        const QStringList files{
            QStringLiteral("usr/lib/tavora/tavora-player-mpv.so"),
            QStringLiteral("usr/share/applications/tavora.desktop"),
            QStringLiteral("usr/share/metainfo/ir.tavora.Tavora.metainfo.xml"),
            QStringLiteral("usr/share/icons/hicolor/scalable/apps/tavora.svg"),
            QStringLiteral("usr/share/icons/hicolor/48x48/apps/tavora.png"),
            QStringLiteral("usr/share/icons/hicolor/512x512/apps/tavora.png"),
            QStringLiteral("usr/share/man/man1/tavora.1.gz"),
            QStringLiteral("usr/share/doc/tavora/copyright"),
            QStringLiteral("usr/share/tavora/fonts/Vazirmatn-Regular.ttf"),
            QStringLiteral("usr/share/tavora/fonts/OFL.txt"),
        };
        for (const QString& file : files)
            QVERIFY2(QFile::exists(root + u'/' + file), qPrintable(file));
    }

    void answersVersionAndHelpWithoutADisplay()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        const QString program = root + QStringLiteral("/usr/bin/tavora");
        QCOMPARE(QString::fromUtf8(runToEnd(program, {QStringLiteral("--version")}, 10000, environment)),
                 QStringLiteral("tavora %1\n").arg(version));
        const QString help = QString::fromUtf8(runToEnd(program, {QStringLiteral("--help")}, 10000, environment));
        QVERIFY(help.contains(QStringLiteral("--settings")));
        QVERIFY(help.contains(QStringLiteral("Usage: tavora")));
        QVERIFY(help.contains(QStringLiteral("استفاده: tavora")));
    }

    // Writes a settings file (mode 0600) for `service` at `path`.
    static bool writeSettings(const DevService& service, const QString& path)
    {
        const QJsonObject settings{
            {QStringLiteral("candidates"), QJsonArray{candidate(service.host(), QStringLiteral("client-2"))}},
            {QStringLiteral("probeHost"), QStringLiteral("localhost")},
            {QStringLiteral("ingressMarker"), service.config().marker},
            {QStringLiteral("gatePass"), QStringLiteral("package-gate")},
            {QStringLiteral("googleClientId"), QStringLiteral("placeholder-client-id")},
            {QStringLiteral("googleClientSecret"), QStringLiteral("placeholder-client-secret")},
        };
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.setPermissions(QFile::ReadOwner | QFile::WriteOwner) &&
               file.write(QJsonDocument(settings).toJson()) > 0;
    }

    void runsFromTheUnpackedFolderToTheHomePage()
    {
        DevService service{DevService::Config{.gatePass = QStringLiteral("package-gate")}};
        QVERIFY2(service.start(), qPrintable(service.errorString()));
        const QString settingsPath = work.filePath(QStringLiteral("settings.json"));
        QVERIFY(writeSettings(service, settingsPath));

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("TAVORA_FONTS_DIR"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        QProcess client;
        client.setProcessEnvironment(environment);
        client.start(root + QStringLiteral("/usr/bin/tavora"), {QStringLiteral("--settings"), settingsPath});
        QVERIFY(client.waitForStarted());

        // The wait ends at the first sight of the page; the bound is wide for the sanitized
        // build on a busy machine, where the way to the home page takes many times as long.
        QTRY_VERIFY_WITH_TIMEOUT(windowNames().contains(QStringLiteral("Tavora — خانه")), 90000);

        client.terminate();
        if (!client.waitForFinished(10000))
            client.kill();
        const QString console = QString::fromUtf8(client.readAllStandardError());
        QVERIFY2(
            console.contains(
                QStringLiteral("Interface font Vazirmatn from %1/usr/share/tavora/fonts").arg(QDir::cleanPath(root))),
            qPrintable(console.left(2000)));
    }

    // The desktop opens "tavora://" links with the packaged entry: with the entry in a private
    // data folder, xdg-open starts the client (which reads ~/.config/tavora/settings.json).
    void theDesktopOpensTavoraLinksWithTheClient()
    {
        DevService service{DevService::Config{.gatePass = QStringLiteral("package-gate")}};
        QVERIFY2(service.start(), qPrintable(service.errorString()));
        const QString data = work.filePath(QStringLiteral("xdg-data"));
        const QString config = work.filePath(QStringLiteral("xdg-config"));
        QVERIFY(QDir().mkpath(data + QStringLiteral("/applications")));
        QVERIFY(QFile::copy(root + QStringLiteral("/usr/share/applications/tavora.desktop"),
                            data + QStringLiteral("/applications/tavora.desktop")));
        QVERIFY(writeSettings(service, config + QStringLiteral("/tavora/settings.json")));
        QFile mimeApps(config + QStringLiteral("/mimeapps.list"));
        QVERIFY(mimeApps.open(QIODevice::WriteOnly));
        mimeApps.write("[Default Applications]\nx-scheme-handler/tavora=tavora.desktop\n");
        mimeApps.close();

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("TAVORA_FONTS_DIR"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), data);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        environment.insert(QStringLiteral("PATH"),
                           root + QStringLiteral("/usr/bin:") + environment.value(QStringLiteral("PATH")));
        QProcess opener;
        opener.setProcessEnvironment(environment);
        opener.start(QStringLiteral("xdg-open"), {QStringLiteral("tavora://payment?status=ok")});
        QVERIFY(opener.waitForStarted());

        QTRY_VERIFY_WITH_TIMEOUT(windowNames().contains(QStringLiteral("Tavora")), 90000);
        // xdg-open waits for the client it started; closing the client ends both.
        runToEnd(QStringLiteral("pkill"), {QStringLiteral("-f"), root + QStringLiteral("/usr/bin/tavora")}, 10000);
        if (!opener.waitForFinished(10000))
            opener.kill();
    }
};

QTEST_GUILESS_MAIN(InstalledPackageTest)
#include "installed_package_test.moc"
