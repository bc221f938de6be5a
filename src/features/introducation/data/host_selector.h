#pragma once

#include "core/network/http_handler.h"
#include "core/settings/app_settings.h"

#include <QCoroTask>
#include <QHostAddress>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

namespace tavora::intro {

// Picks the service host: the first candidate whose probe answer is genuine (status 200 and
// the ingress marker in "x-ingress-pool") and whose address does not begin with "10.10".
// The selection (`hostSelection()` and the registered HTTP client) is left on the last
// candidate tried.
class HostSelector {
public:
    using Lookup = std::function<QCoro::Task<std::optional<QList<QHostAddress>>>(QString, std::chrono::milliseconds)>;
    using Install = std::function<QCoro::Task<>(settings::HostCandidate)>;
    using Probe = std::function<QCoro::Task<std::optional<net::HttpResponse>>()>;

    // The platform's look-up, `registerHttp` and `MainRepository::checkVersionWithResponse`
    // unless a test gives its own.
    explicit HostSelector(Lookup lookup = {}, Install install = {}, Probe probe = {});

    // Whether the probe host resolves (2 seconds at most) to a non-empty first address.
    QCoro::Task<bool> hasInternet(QString probeHost);

    // The index of the candidate selected, or nothing when every one was rejected.
    QCoro::Task<std::optional<int>> select(std::vector<settings::HostCandidate> candidates, QString marker);

    // Whether a probe answer is the service's own: status 200 and a header value with `marker`.
    static bool isGenuineAnswer(const net::HttpResponse& response, const QString& marker);
    // Whether a dotted IPv4 text marks an address that must not be used.
    static bool isBlockedAddress(const QString& dotted);

private:
    Lookup m_lookup;
    Install m_install;
    Probe m_probe;
};

} // namespace tavora::intro
