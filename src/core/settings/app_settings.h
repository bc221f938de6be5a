#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tavora::settings {

// One service host that the splash may select, with the client certificate it answers to.
struct HostCandidate {
    QString host;             // "name" or "name:port", used in "https://" addresses
    QString certificateChain; // PEM: the client certificate followed by its private key block
    QString privateKey;       // PEM: the client certificate's private key (PKCS #8)
    QString caCertificate;    // PEM: an extra CA trusted for this host only; empty for none
};

// The settings of the system, read from a JSON file in the user's config folder. They hold
// secrets (keys, the gate pass, the Google secret): never print or log them.
struct AppSettings {
    std::vector<HostCandidate> candidates;
    QString probeHost;
    QString ingressMarker;
    QString gatePass;
    QString googleClientId;
    QString googleClientSecret;
    QString googleAuthorizationUrl; // empty: Google's own
    QString googleTokenUrl;         // empty: Google's own
};

// What loading the settings file gave: the settings, or a Persian text for the splash.
struct AppSettingsResult {
    std::optional<AppSettings> settings;
    QString error;
    QString path;
};

// The file to read: "--settings <path>" (or "--settings=<path>") among the arguments, else
// the environment variable TAVORA_SETTINGS, else ~/.config/tavora/settings.json ($XDG_CONFIG_HOME).
QString appSettingsPath(const QStringList& arguments);

// Reads and checks one settings file. Never throws; never logs the file's contents.
AppSettingsResult readAppSettings(const QString& path);

// Parses settings from JSON text (the file's contents). Never throws.
AppSettingsResult parseAppSettings(const QByteArray& json);

// Loads the process-wide settings from the file chosen by `appSettingsPath(arguments)`.
// Returns the error text (empty on success); the settings stay empty after a failure.
QString loadAppSettings(const QStringList& arguments);

// The process-wide settings (empty until loaded) and the error of the last load.
const AppSettings& appSettings();
QString appSettingsError();

// Replaces the process-wide settings (start-up after loading, and tests).
void setAppSettings(AppSettings settings);

} // namespace tavora::settings
