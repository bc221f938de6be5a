// The settings file: where it is looked for, and that every bad file gives a Persian text
// for the splash instead of a crash or half-filled settings.
#include "core/settings/app_settings.h"
#include "message_capture.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

using namespace tavora::settings;

using nlohmann::json;

namespace {

// The sound starting point that the other tests alter. The first candidate has no caCertificate
// and both Google addresses are absent, so it also shows which fields may be left out.
json validSettings()
{
    return {
        {"candidates",
         {{{"host", "localhost:18442"}, {"certificateChain", "CHAIN-1"}, {"privateKey", "KEY-1"}},
          {{"host", "localhost:18443"},
           {"certificateChain", "CHAIN-2"},
           {"privateKey", "KEY-2"},
           {"caCertificate", "CA-2"}}}},
        {"probeHost", "localhost"},
        {"ingressMarker", "cedar"},
        {"gatePass", "00112233445566778899"},
        {"googleClientId", "id.apps"},
        {"googleClientSecret", "SECRET-XYZ"},
    };
}

QByteArray bytesOf(const json& value)
{
    return QByteArray::fromStdString(value.dump());
}

} // namespace

// parseAppSettings() is tested on bytes alone, appSettingsPath() on arguments and environment, and
// loadAppSettings() last, with real files and the process-wide settings it fills.
class SettingsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void validFileFillsEveryField()
    {
        json value = validSettings();
        // Only one of the two optional addresses is added, so the checks below see both cases: the
        // given one is taken over, the absent one stays empty without an error.
        value["googleTokenUrl"] = "http://127.0.0.1:9/token";
        const AppSettingsResult result = parseAppSettings(bytesOf(value));
        QVERIFY2(result.error.isEmpty(), qPrintable(result.error));
        // Has to come before the dereference below; QVERIFY leaves the function when the settings
        // are missing.
        QVERIFY(result.settings);
        const AppSettings& s = *result.settings;
        QCOMPARE(s.candidates.size(), size_t(2));
        QCOMPARE(s.candidates[0].host, QStringLiteral("localhost:18442"));
        // A candidate without its own CA is valid and yields an empty text.
        QCOMPARE(s.candidates[0].caCertificate, QString());
        QCOMPARE(s.candidates[1].certificateChain, QStringLiteral("CHAIN-2"));
        QCOMPARE(s.candidates[1].privateKey, QStringLiteral("KEY-2"));
        QCOMPARE(s.candidates[1].caCertificate, QStringLiteral("CA-2"));
        QCOMPARE(s.gatePass, QStringLiteral("00112233445566778899"));
        QCOMPARE(s.ingressMarker, QStringLiteral("cedar"));
        QCOMPARE(s.googleClientSecret, QStringLiteral("SECRET-XYZ"));
        QCOMPARE(s.googleAuthorizationUrl, QString());
        QCOMPARE(s.googleTokenUrl, QStringLiteral("http://127.0.0.1:9/token"));
    }

    void badContentGivesPersianText_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("field"); // named in the text; empty for broken JSON

        QTest::newRow("not JSON") << QByteArray("{\"candidates\": [") << QString();
        QTest::newRow("empty file") << QByteArray() << QString();
        // This is valid JSON, but with no object at the top there is no field to name, so the row
        // expects only the general text.
        QTest::newRow("an array") << QByteArray("[]") << QString();
        // Builds a fresh valid document for every row and damages one spot, so the error can only
        // come from that spot and rows do not affect each other.
        const auto with = [](const std::function<void(json&)>& change) {
            json value = validSettings();
            change(value);
            return bytesOf(value);
        };
        QTest::newRow("no candidates") << with([](json& v) { v.erase("candidates"); }) << "candidates";
        QTest::newRow("candidates empty") << with([](json& v) { v["candidates"] = json::array(); }) << "candidates";
        QTest::newRow("candidates an object")
            << with([](json& v) { v["candidates"] = json::object(); }) << "candidates";
        // Positions count from zero: candidates[1] is the second entry, replaced here as a whole,
        // so the text names the entry and none of its fields.
        QTest::newRow("candidate a string") << with([](json& v) { v["candidates"][1] = "x"; }) << "candidates[1]";
        QTest::newRow("host a number") << with([](json& v) { v["candidates"][0]["host"] = 18442; })
                                       << "candidates[0].host";
        QTest::newRow("host empty") << with([](json& v) { v["candidates"][0]["host"] = ""; }) << "candidates[0].host";
        QTest::newRow("key missing") << with([](json& v) { v["candidates"][1].erase("privateKey"); })
                                     << "candidates[1].privateKey";
        // Leaving this field out is allowed, but once present it has to be a string. The same goes
        // for googleTokenUrl below.
        QTest::newRow("ca a list") << with([](json& v) { v["candidates"][1]["caCertificate"] = json::array(); })
                                   << "candidates[1].caCertificate";
        QTest::newRow("gate pass a number") << with([](json& v) { v["gatePass"] = 1234; }) << "gatePass";
        // An empty string is refused like a missing field, so a file that was only half filled in
        // is noticed at start.
        QTest::newRow("gate pass empty") << with([](json& v) { v["gatePass"] = ""; }) << "gatePass";
        QTest::newRow("probe host missing") << with([](json& v) { v.erase("probeHost"); }) << "probeHost";
        QTest::newRow("marker null") << with([](json& v) { v["ingressMarker"] = nullptr; }) << "ingressMarker";
        QTest::newRow("secret a flag") << with([](json& v) { v["googleClientSecret"] = true; }) << "googleClientSecret";
        QTest::newRow("token url a number") << with([](json& v) { v["googleTokenUrl"] = 5; }) << "googleTokenUrl";
    }

    // A bad file must give no settings at all, along with a text that names the field between «
    // and ». The strings searched for at the end are beginnings of the values in validSettings(),
    // so one entry covers the keys of both candidates.
    void badContentGivesPersianText()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, field);
        const AppSettingsResult result = parseAppSettings(content);
        QVERIFY(!result.settings);
        QVERIFY(result.error.contains(QStringLiteral("فایل تنظیمات برنامه")));
        if (!field.isEmpty())
            QVERIFY2(result.error.contains(QStringLiteral("«") + field + QStringLiteral("»")),
                     qPrintable(result.error));
        // The text names the field, never a value (keys and secrets must not reach the screen).
        for (const char* secret : {"CHAIN-", "KEY-", "SECRET-XYZ", "0011223344"})
            QVERIFY(!result.error.contains(QLatin1String(secret)));
    }

    // The variable stays set while the arguments are tested, which proves that an argument wins
    // over it. None of these files has to exist: only the path is worked out here.
    void fileIsFoundByArgumentThenEnvironmentThenConfigFolder()
    {
        qputenv("TAVORA_SETTINGS", "/from/env.json");
        QCOMPARE(appSettingsPath({"tavora", "--settings", "/from/arg.json"}), QStringLiteral("/from/arg.json"));
        QCOMPARE(appSettingsPath({"tavora", "--settings=/from/eq.json"}), QStringLiteral("/from/eq.json"));
        QCOMPARE(appSettingsPath({"tavora"}), QStringLiteral("/from/env.json"));
        qunsetenv("TAVORA_SETTINGS");
        // The generic folder carries no application name, so the tavora folder is part of the
        // expected path.
        QCOMPARE(appSettingsPath({"tavora"}), QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                                                  QStringLiteral("/tavora/settings.json"));
    }

    // Four loads build on each other: missing file, private file, file readable by others, broken
    // file. Each replaces the process-wide state of the one before, so their order matters.
    void loadingAFileSetsTheProcessWideSettingsOrTheError()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("settings.json"));

        QString error = loadAppSettings({"tavora", "--settings", path});
        QVERIFY(error.contains(QStringLiteral("پیدا نشد")));
        // The returned text is also kept for the process, where it can be fetched later.
        QCOMPARE(appSettingsError(), error);
        QVERIFY(appSettings().candidates.empty());

        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytesOf(validSettings()));
        file.close();
        // Set explicitly because the default permissions of a new file often let others read it,
        // which would bring the warning into the silent case.
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // Created after the first load, so messages about the missing file cannot end up in the
        // check for silence.
        gatewaytest::MessageCapture capture;
        error = loadAppSettings({"tavora", "--settings", path});
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(appSettings().candidates.size(), size_t(2));
        QCOMPARE(appSettings().gatePass, QStringLiteral("00112233445566778899"));
        QVERIFY(capture.takeLines().isEmpty()); // a private file loads silently

        // A file that others can read still loads, with one warning that shows no contents.
        file.setPermissions(file.permissions() | QFileDevice::ReadOther);
        error = loadAppSettings({"tavora", "--settings", path});
        QVERIFY(error.isEmpty());
        // The earlier takeLines() emptied the store, so this holds the messages of the latest load
        // alone.
        const QStringList lines = capture.takeLines();
        QCOMPARE(lines.size(), 1);
        QVERIFY(!lines.first().contains(QLatin1String("0011223344")));

        // A later broken file empties the settings rather than keeping half of them.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("{ broken");
        file.close();
        error = loadAppSettings({"tavora", "--settings", path});
        QVERIFY(error.contains(QStringLiteral("خراب")));
        // Two candidates were loaded a moment ago; finding none now shows that the failed load
        // cleared them.
        QVERIFY(appSettings().candidates.empty());
        QVERIFY(appSettings().gatePass.isEmpty());
    }
};

// Paths, files and settings need no window system, so the test can run without a display.
QTEST_GUILESS_MAIN(SettingsTest)
#include "settings_test.moc"
