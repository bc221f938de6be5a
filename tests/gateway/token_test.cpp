// The access token in the real Secret Service: what one run saves, the next run reads.
// The test starts this same program again as the "runs" ("save <token>", "read").
#include "core/storage/app_data.h"
#include "task_runner.h"

#include <QProcess>
#include <QTest>

#include <cstdio>

using namespace tavora::storage;

namespace {

// One run of the program as a child: its standard output, trimmed.
QString childRun(const QStringList& arguments)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), arguments);
    if (!child.waitForFinished(30000))
        return QStringLiteral("<no answer>");
    return QString::fromUtf8(child.readAllStandardOutput()).trimmed();
}

} // namespace

class TokenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void survivesARestart()
    {
        const QString probe = childRun({QStringLiteral("--child"), QStringLiteral("read")});
        if (probe.startsWith(QLatin1String("unavailable")))
            QSKIP("no Secret Service in this session (the test command runs one)");
        QCOMPARE(childRun({QStringLiteral("--child"), QStringLiteral("save"), QStringLiteral("tok-Ω-42")}),
                 QStringLiteral("saved"));
        QCOMPARE(childRun({QStringLiteral("--child"), QStringLiteral("read")}), QStringLiteral("token=tok-Ω-42"));
        // Signing out stores the empty text; the next run sees nobody signed in.
        QCOMPARE(childRun({QStringLiteral("--child"), QStringLiteral("save"), QString()}), QStringLiteral("saved"));
        QCOMPARE(childRun({QStringLiteral("--child"), QStringLiteral("read")}), QStringLiteral("token="));
    }

    void withoutAStoreTheTokenLivesInMemory()
    {
        // A session bus that does not exist: no Secret Service answers.
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/bus"));
        env.remove(QStringLiteral("DISPLAY"));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), QStringLiteral("memory")});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(QString::fromUtf8(child.readAllStandardOutput()).trimmed(), QStringLiteral("token=tok-mem"));
        const QString errors = QString::fromUtf8(child.readAllStandardError());
        QCOMPARE(errors.count(QLatin1String("Secret Service is not available")), 1);
        QVERIFY(!errors.contains(QLatin1String("tok-mem")));
    }
};

// The child runs: "read", "save <token>", "memory" (save then read within one run).
static int childMain(const QStringList& args)
{
    using gatewaytest::runTask;
    const QString what = args.value(2);
    if (what == QLatin1String("save")) {
        runTask(AppData::saveAccessToken(args.value(3)));
        std::puts(AppData::storeUnavailable() ? "unavailable" : "saved");
    } else if (what == QLatin1String("memory")) {
        runTask(AppData::saveAccessToken(QStringLiteral("tok-mem")));
        runTask(AppData::getAccessToken()); // reading must not use the token up
        const auto token = runTask(AppData::getAccessToken());
        std::printf("token=%s\n", qPrintable(token.value.value_or(QString())));
    } else {
        const auto token = runTask(AppData::getAccessToken());
        if (AppData::storeUnavailable())
            std::puts("unavailable");
        else
            std::printf("token=%s\n", token.value.value_or(QString()).toUtf8().constData());
    }
    return 0;
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("--child"))
        return childMain(args);
    TokenTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "token_test.moc"
