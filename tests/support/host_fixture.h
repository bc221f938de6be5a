#pragma once

#include "core/settings/app_settings.h"

#include <QString>

namespace testsupport {
class DevService;

// The settings a start-up against the stand-in `service` reads: `candidates` to try in turn,
// the probe and marker that service answers, and `gatePass`.
tavora::settings::AppSettings serviceSettings(const DevService& service,
                                              std::vector<tavora::settings::HostCandidate> candidates,
                                              const QString& gatePass);

// A candidate host answering to the client certificate `client` ("client-1", "client-2") of
// this run, with our CA as its extra trust anchor.
tavora::settings::HostCandidate hostCandidate(const QString& host, const QString& client);

// Makes `candidate` the selected host (`hostSelection()`), as the splash does, and registers
// an HTTP client presenting its certificate.
void selectHost(const tavora::settings::HostCandidate& candidate);
} // namespace testsupport
