/*
 * Turns the certificate files of the test run into what the app works with at start-up: candidate
 * hosts, the settings that list them, or a host already selected. A test builds candidates first,
 * then either passes them to the settings or selects one directly, without probing. Selecting
 * changes process-wide state, which stays until something sets it again.
 */
#include "support/host_fixture.h"

#include "config/di/locator.h"
#include "config/di/register_http.h"
#include "core/network/host_selection.h"
#include "support/dev_service.h"

using namespace tavora::di;
using namespace tavora::net;
using namespace tavora::settings;

namespace testsupport {

HostCandidate hostCandidate(const QString& host, const QString& client)
{
    HostCandidate candidate;
    candidate.host = host;
    // An unreadable file shows up as an empty field, not as an error here.
    candidate.privateKey = QString::fromLatin1(readPem(client + QStringLiteral(".key")));
    // The chain text is the certificate followed by its key, so the key has to be read first.
    candidate.certificateChain = QString::fromLatin1(readPem(client + QStringLiteral(".pem"))) + candidate.privateKey;
    candidate.caCertificate = QString::fromLatin1(readPem(QStringLiteral("ca.pem")));
    return candidate;
}

void selectHost(const HostCandidate& candidate)
{
    HostSelection& selection = hostSelection();
    selection.domain = candidate.host;
    selection.certificateChain = candidate.certificateChain;
    selection.privateKey = candidate.privateKey;
    selection.caCertificate = candidate.caCertificate;
    // The client gets the same three PEM texts as the selection, so both stand for one identity.
    registerHttpIn(locator(), candidate.certificateChain, candidate.privateKey, candidate.caCertificate);
}

AppSettings serviceSettings(const DevService& service, std::vector<HostCandidate> candidates, const QString& gatePass)
{
    AppSettings settings;
    settings.candidates = std::move(candidates);
    settings.probeHost = QStringLiteral("localhost");
    settings.ingressMarker = service.config().marker;
    settings.gatePass = gatePass;
    return settings;
}

} // namespace testsupport
