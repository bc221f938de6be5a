/*
 * Tries service hosts in the given order and stops at the first that passes two tests, one on the
 * probe's answer and one on the address behind it. For each candidate, select() fills the shared
 * selection, installs the HTTP client, and then probes. The three steps that touch the network are
 * functions held as members, so tests can replace them.
 */
#include "features/introducation/data/host_selector.h"

#include "config/di/locator.h"
#include "config/di/register_http.h"
#include "core/network/dns_lookup.h"
#include "core/network/host_selection.h"
#include "features/home/repositories/main_repository.h"

#include <QDebug>

using namespace tavora::di;
using namespace tavora::home;
using namespace tavora::net;
using namespace tavora::settings;

namespace tavora::intro {

using namespace std::chrono_literals;

HostSelector::HostSelector(Lookup lookup, Install install, Probe probe)
    : m_lookup(lookup ? std::move(lookup) : Lookup(&lookupAddresses))
    , m_install(install ? std::move(install) : Install([](HostCandidate candidate) -> QCoro::Task<> {
        // The candidate is a by-value parameter, so it lives in the coroutine's own frame until
        // the registration ends.
        QString chain = candidate.certificateChain;
        QString key = candidate.privateKey;
        QString ca = candidate.caCertificate;
        co_await registerHttp(std::move(chain), std::move(key), std::move(ca));
    }))
    , m_probe(probe ? std::move(probe)
                    : Probe([]() { return locator().get<MainRepository>().checkVersionWithResponse(); }))
{
}

QCoro::Task<bool> HostSelector::hasInternet(QString probeHost)
{
    const auto addresses = co_await m_lookup(probeHost, 2s);
    // No answer, an empty list and a null first address all count as no internet.
    co_return addresses && !addresses->isEmpty() && !addresses->first().isNull();
}

bool HostSelector::isGenuineAnswer(const HttpResponse& response, const QString& marker)
{
    if (response.statusCode != 200)
        return false;
    const auto header = response.headers.constFind(QStringLiteral("x-ingress-pool"));
    if (header == response.headers.constEnd())
        return false;
    // A header can carry several values; one that contains the marker anywhere in its text is
    // enough.
    for (const QString& value : *header) {
        if (value.contains(marker))
            return true;
    }
    return false;
}

bool HostSelector::isBlockedAddress(const QString& dotted)
{
    return dotted.startsWith(QStringLiteral("10.10"));
}

QCoro::Task<std::optional<int>> HostSelector::select(std::vector<HostCandidate> candidates, QString marker)
{
    for (int index = 0; index < int(candidates.size()); ++index) {
        // The reference stays valid across the awaits because the vector is the coroutine's own
        // copy.
        const HostCandidate& candidate = candidates[size_t(index)];
        HostSelection& selection = hostSelection();
        selection.certificateChain = candidate.certificateChain;
        selection.privateKey = candidate.privateKey;
        selection.caCertificate = candidate.caCertificate;
        // The probe takes no argument, so the candidate reaches it only through the shared
        // selection and the installed client. Both must be set before it runs.
        co_await m_install(candidate);
        selection.domain = candidate.host;

        // Stays empty when the probe throws, so the test below rejects the host and the loop goes
        // on.
        std::optional<HttpResponse> answer;
        try {
            answer = co_await m_probe();
        } catch (const std::exception& error) {
            // Any other failure of the probe (the overall bound) rejects this host too.
            qWarning().noquote() << "host probe failed:" << error.what();
        }
        if (!answer || !isGenuineAnswer(*answer, marker))
            continue;

        // Taken from the answer's request, so the address checked belongs to the host that was
        // really asked.
        const QString host = answer->requestedUrl.host();
        const auto addresses = co_await m_lookup(host, 5s);
        if (!addresses)
            continue; // an address that cannot be told is not trusted
        // Takes the first IPv4 address and passes over IPv6, since the test below reads dotted
        // text.
        QString first;
        for (const QHostAddress& address : *addresses) {
            if (address.protocol() == QAbstractSocket::IPv4Protocol) {
                first = address.toString();
                break;
            }
        }
        if (isBlockedAddress(first))
            continue;
        // Later candidates are not tried, so the selection and the client stay on this one.
        co_return index;
    }
    co_return std::nullopt;
}

} // namespace tavora::intro
