/*
 * Turns a JSON file into the process-wide settings. Loading picks a path, reads and parses that
 * file, then stores the settings and the error text together for the accessors to hand out.
 * Parsing stops at the first bad field and returns an error without settings, so a half-filled
 * object never gets out. The stored pair has no lock, so it must not be replaced while another
 * thread reads it.
 */
#include "core/settings/app_settings.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtGlobal>

#include <nlohmann/json.hpp>

namespace tavora::settings {

namespace {

using Json = nlohmann::json;

AppSettings& storedSettings()
{
    // Built on the first call, so reading before any load gives empty settings.
    static AppSettings settings;
    return settings;
}

QString& storedError()
{
    static QString error;
    return error;
}

// The message names the field and never its value, which may be a secret.
QString wrongField(const QString& name)
{
    return QStringLiteral("مقدار «%1» در فایل تنظیمات برنامه نادرست است یا وجود ندارد").arg(name);
}

// Reads a text field. Absent or null is accepted only when the field is optional.
// Returns false when the value is missing (and required) or not a string.
bool readText(const Json& object, const char* key, QString& out, bool required)
{
    const auto it = object.find(key);
    // `out` is left untouched here, so an absent optional field keeps its default, the empty text.
    if (it == object.end() || it->is_null())
        return !required;
    if (!it->is_string())
        return false;
    out = QString::fromStdString(it->get<std::string>());
    return true;
}

AppSettingsResult failed(QString error)
{
    // `settings` stays unset, and that is what marks a failure for loadAppSettings().
    AppSettingsResult result;
    result.error = std::move(error);
    return result;
}

} // namespace

QString appSettingsPath(const QStringList& arguments)
{
    // Starts at 1 because the first argument is the program's own name. The first match wins; a
    // trailing "--settings" with no value after it falls through to the environment variable.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == QLatin1String("--settings") && i + 1 < arguments.size())
            return arguments.at(i + 1);
        // sizeof counts the closing null, so 12 - 1 skips the 11 characters of the prefix:
        // "--settings=/a.json" gives "/a.json".
        if (argument.startsWith(QLatin1String("--settings=")))
            return argument.mid(int(sizeof("--settings=")) - 1);
    }
    const QString fromEnvironment = qEnvironmentVariable("TAVORA_SETTINGS");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    // ~/.config/tavora/settings.json (the application's own folder would add the
    // organisation's name a second time).
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QLatin1String("/tavora/settings.json");
}

AppSettingsResult parseAppSettings(const QByteArray& text)
{
    // The last argument turns exceptions off; bad JSON comes back as a discarded value, tested
    // next.
    const Json root = Json::parse(text.constBegin(), text.constEnd(), nullptr, false);
    if (root.is_discarded() || !root.is_object())
        return failed(QStringLiteral("فایل تنظیمات برنامه خراب است (JSON نادرست)"));

    AppSettings settings;
    const auto candidates = root.find("candidates");
    if (candidates == root.end() || !candidates->is_array() || candidates->empty())
        return failed(wrongField(QStringLiteral("candidates")));
    for (size_t i = 0; i < candidates->size(); ++i) {
        const Json& entry = candidates->at(i);
        // Prefix for error messages, so a bad host in the second entry is reported as
        // "candidates[1].host".
        const QString where = QStringLiteral("candidates[%1].").arg(i);
        if (!entry.is_object())
            return failed(wrongField(QStringLiteral("candidates[%1]").arg(i)));
        HostCandidate candidate;
        if (!readText(entry, "host", candidate.host, true) || candidate.host.trimmed().isEmpty())
            return failed(wrongField(where + QLatin1String("host")));
        if (!readText(entry, "certificateChain", candidate.certificateChain, true))
            return failed(wrongField(where + QLatin1String("certificateChain")));
        if (!readText(entry, "privateKey", candidate.privateKey, true))
            return failed(wrongField(where + QLatin1String("privateKey")));
        if (!readText(entry, "caCertificate", candidate.caCertificate, false))
            return failed(wrongField(where + QLatin1String("caCertificate")));
        settings.candidates.push_back(std::move(candidate));
    }

    // Ties a JSON key to the member it fills, so one loop reads all the top-level texts; a further
    // text setting needs only a row in the table.
    struct Field {
        const char* key;
        QString AppSettings::*member;
        bool required;
    };
    static const Field fields[] = {
        {"probeHost", &AppSettings::probeHost, true},
        {"ingressMarker", &AppSettings::ingressMarker, true},
        {"gatePass", &AppSettings::gatePass, true},
        {"googleClientId", &AppSettings::googleClientId, true},
        {"googleClientSecret", &AppSettings::googleClientSecret, true},
        {"googleAuthorizationUrl", &AppSettings::googleAuthorizationUrl, false},
        {"googleTokenUrl", &AppSettings::googleTokenUrl, false},
    };
    for (const Field& field : fields) {
        if (!readText(root, field.key, settings.*field.member, field.required))
            return failed(wrongField(QLatin1String(field.key)));
    }
    // readText() accepts an empty string even for a required field, so the two that must hold text
    // are tested again.
    if (settings.probeHost.isEmpty())
        return failed(wrongField(QStringLiteral("probeHost")));
    if (settings.gatePass.isEmpty())
        return failed(wrongField(QStringLiteral("gatePass")));

    AppSettingsResult result;
    result.settings = std::move(settings);
    return result;
}

AppSettingsResult readAppSettings(const QString& path)
{
    QFile file(path);
    if (!file.exists()) {
        AppSettingsResult result = failed(
            QStringLiteral("فایل تنظیمات برنامه پیدا نشد. این فایل را بسازید: %1").arg(path));
        // failed() and the parser know nothing of the path, so each way out of this function adds
        // it.
        result.path = path;
        return result;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        AppSettingsResult result = failed(QStringLiteral("فایل تنظیمات برنامه خوانده نشد: %1").arg(path));
        result.path = path;
        return result;
    }
    // The file holds keys and the gate pass: say so when other users can read it.
    const QFileDevice::Permissions open = QFileDevice::ReadGroup | QFileDevice::ReadOther;
    // Either bit is enough for the warning, for example mode 0640; loading still goes on.
    if (file.permissions() & open)
        qWarning().noquote() << "settings file" << path << "can be read by other users; restrict it to mode 0600";
    AppSettingsResult result = parseAppSettings(file.readAll());
    result.path = path;
    return result;
}

QString loadAppSettings(const QStringList& arguments)
{
    AppSettingsResult result = readAppSettings(appSettingsPath(arguments));
    storedError() = result.error;
    // A failed load overwrites the settings with empty ones, so values from an earlier load don't
    // survive beside the new error.
    storedSettings() = result.settings ? std::move(*result.settings) : AppSettings{};
    return storedError();
}

const AppSettings& appSettings()
{
    return storedSettings();
}

QString appSettingsError()
{
    return storedError();
}

void setAppSettings(AppSettings settings)
{
    storedSettings() = std::move(settings);
    // The given settings count as a successful load, so an older error must not linger.
    storedError().clear();
}

} // namespace tavora::settings
