// The settings file from arbitrary bytes, read as start-up reads it.
//
// Properties: reading never throws and never logs (the file holds keys, the gate pass and the
// Google secret); it gives either settings or an error, never both; the error the splash shows
// names a field at most, never a value from the file; accepted settings have the fields the
// program relies on.

#include "core/settings/app_settings.h"
#include "fuzz_target.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QtGlobal>

using namespace tavora::settings;

namespace {

int loggedLines = 0;

void countMessage(QtMsgType, const QMessageLogContext&, const QString&)
{
    ++loggedLines;
}

bool isKnownError(const QString& error)
{
    static const QRegularExpression wrongField(
        QStringLiteral("^مقدار «(candidates(\\[\\d+\\](\\.(host|certificateChain|privateKey|caCertificate))?)?"
                       "|probeHost|ingressMarker|gatePass|googleClientId|googleClientSecret|googleAuthorizationUrl"
                       "|googleTokenUrl)» در فایل تنظیمات برنامه نادرست است یا وجود ندارد$"));
    return error == QStringLiteral("فایل تنظیمات برنامه خراب است (JSON نادرست)") || wrongField.match(error).hasMatch();
}

} // namespace

TAVORA_FUZZ_TARGET(app_settings)
{
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    loggedLines = 0;
    const QtMessageHandler previous = qInstallMessageHandler(countMessage);
    AppSettingsResult result;
    try {
        result = parseAppSettings(text);
    } catch (...) {
        qInstallMessageHandler(previous);
        FUZZ_CHECK(!"reading the settings threw");
    }
    qInstallMessageHandler(previous);
    FUZZ_CHECK(loggedLines == 0);

    FUZZ_CHECK(result.settings.has_value() != !result.error.isEmpty());
    if (!result.settings) {
        FUZZ_CHECK(isKnownError(result.error));
        return 0;
    }
    const AppSettings& settings = *result.settings;
    FUZZ_CHECK(!settings.candidates.empty());
    for (const HostCandidate& candidate : settings.candidates)
        FUZZ_CHECK(!candidate.host.trimmed().isEmpty());
    FUZZ_CHECK(!settings.probeHost.isEmpty());
    FUZZ_CHECK(!settings.gatePass.isEmpty());
    return 0;
}
